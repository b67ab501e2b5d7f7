/*
 * Renders tones, noise, struck modes, bells, plucks, voices, claps and drums by computing samples
 * one at a time and adding them into the caller's Buffer, so overlapping sounds mix. The basic
 * generators run their own oscillators, filters and envelopes; claps, crowds and drums choose
 * settings and call those. Phases, filters and envelopes are local to a call, so the state that
 * outlives it is in the Buffer and the Rng. Random draws are taken from the Rng in call order, so
 * adding, dropping or reordering one changes the noise that follows it.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/soundgen/Buffer.h"
#include "tools/soundgen/Rng.h"

namespace soundgen::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Softens the jump of a naive saw or square so that high notes do not alias.
double PolyBlep(double t, double dt) {
  // t is the phase in [0, 1) and dt the phase step per sample. Just after the wrap the correction
  // climbs from -1 to 0 within one sample: t / dt = 0.5 gives 0.5 + 0.5 - 0.25 - 1 = -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Just before the wrap it climbs from 0 to 1, so a saw passes through 0 there instead of leaping
  // from 1 to -1.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The phase must already be wrapped into [0, 1). Sine and triangle have no jump, so they ignore
// dt.
double Oscillator(Wave wave, double phase, double dt) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Saw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Wave::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      v += PolyBlep(phase, dt);
      // The falling edge is at phase 0.5; the shift moves it to the wrap point that PolyBlep
      // corrects, and the sign flips because this edge goes down.
      v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
      return v;
    }
    case Wave::Pulse: {  // 25 % duty, hollow and reedy
      double v = phase < 0.25 ? 1.0 : -1.0;
      v += PolyBlep(phase, dt);
      v -= PolyBlep(std::fmod(phase + 0.75, 1.0), dt);
      return v;
    }
  }
  return 0.0;
}

// Exponential move from a to b, reaching b at time `span`.
double ExpGlide(double a, double b, double t, double span) {
  // Both ends must be non-zero and share a sign, since b / a is raised to a fractional power.
  // Going from 160 to 45 over 0.12 s passes about 85 at 0.06 s, the geometric mean. Past the span
  // the value holds at b.
  if (span <= 0 || t >= span) return b;
  return a * std::pow(b / a, t / span);
}

}  // namespace

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void AddTone(Buffer& out, double at, const Tone& tone) {
  const double fs = out.sampleRate();
  // Six release constants bring the tail down to e^-6, about 0.25 % of the gate's last level,
  // before the rendering stops.
  const double total = tone.dur + tone.release * 6.0;
  const long start = out.IndexOf(at);
  const long n = static_cast<long>(total * fs);
  const double glideSpan = tone.glide > 0 ? tone.glide : tone.dur;
  Biquad filter;
  double phase = 0.0, phase2 = 0.25;
  const double detune = std::pow(2.0, tone.detuneCents / 1200.0);
  double gateLevel = 0.0;
  for (long i = 0; i < n; ++i) {
    const double t = i / fs;
    // A fixed cutoff is set once; a sweep is followed every 16 samples.
    if (tone.cutoff > 0 && (i == 0 || (tone.cutoffEnd > 0 && (i % 16) == 0))) {
      // The cutoff sweep spans the release tail too, whereas the pitch glide ends with the gate at
      // the latest unless glide is set longer.
      const double c = tone.cutoffEnd > 0 ? ExpGlide(tone.cutoff, tone.cutoffEnd, t, total) : tone.cutoff;
      filter.Set(Biquad::Type::LowPass, fs, c, tone.q);
    }
    double f = tone.freqEnd > 0 ? ExpGlide(tone.freq, tone.freqEnd, t, glideSpan) : tone.freq;
    if (tone.vibratoDepth > 0) {
      // Vibrato eases in, as a player would let it.
      const double depth = tone.vibratoDepth * std::min(1.0, t / 0.25);
      f *= std::pow(2.0, depth * std::sin(kTwoPi * tone.vibratoHz * t) / 12.0);
    }
    const double dt = f / fs;
    double v = Oscillator(tone.wave, phase, dt);
    // Halving the sum keeps the pair within the peak of a single oscillator. Its phase starts a
    // quarter cycle away, so the two do not begin in step.
    if (tone.detuneCents != 0) v = 0.5 * (v + Oscillator(tone.wave, phase2, dt * detune));
    // The phase is accumulated rather than computed from t, so a changing pitch bends the wave
    // without a jump. The wrap keeps it in the range Oscillator needs.
    phase += dt;
    phase -= std::floor(phase);
    phase2 += dt * detune;
    phase2 -= std::floor(phase2);

    double env;
    if (t < tone.dur) {
      env = tone.attack > 0 ? std::min(1.0, t / tone.attack) : 1.0;
      if (tone.tau > 0) env *= tone.sustain + (1.0 - tone.sustain) * std::exp(-t / tone.tau);
      // Kept so that the release starts from the level the gate closed at, even if the attack had
      // not finished.
      gateLevel = env;
    } else {
      env = gateLevel * std::exp(-(t - tone.dur) / std::max(tone.release, 1e-4));
    }
    float s = static_cast<float>(v * env * tone.amp);
    if (tone.cutoff > 0) s = filter.Process(s);
    out.Add(start + i, s);
  }
}

void AddNoise(Buffer& out, Rng& rng, double at, const Noise& noise) {
  const double fs = out.sampleRate();
  const double total = noise.dur + noise.release * 4.0;
  const long start = out.IndexOf(at);
  const long n = static_cast<long>(total * fs);
  // At least one filter runs, even for stages of 0 or less.
  std::vector<Biquad> filters(static_cast<std::size_t>(std::max(1, noise.stages)));
  for (long i = 0; i < n; ++i) {
    const double t = i / fs;
    if (i == 0 || (noise.freqEnd > 0 && (i % 16) == 0)) {
      const double f = noise.freqEnd > 0 ? ExpGlide(noise.freq, noise.freqEnd, t, noise.dur) : noise.freq;
      for (Biquad& b : filters) b.Set(noise.filter, fs, f, noise.q);
    }
    double env = noise.attack > 0 ? std::min(1.0, t / noise.attack) : 1.0;
    // The fall counts from the end of the attack, so the peak stays at full level. After dur the
    // release multiplies on top of it.
    if (noise.tau > 0 && t > noise.attack) env *= std::exp(-(t - noise.attack) / noise.tau);
    if (t > noise.dur) env *= std::exp(-(t - noise.dur) / std::max(noise.release, 1e-4));
    float s = rng.Bipolar();
    for (Biquad& b : filters) s = b.Process(s);
    out.Add(start + i, static_cast<float>(s * env * noise.amp));
  }
}

void AddModes(Buffer& out, Rng& rng, double at, std::span<const Mode> modes, float gain, double pitch, float tick) {
  const double fs = out.sampleRate();
  const long start = out.IndexOf(at);
  for (const Mode& m : modes) {
    const double f = m.freq * pitch;
    // Modes near or above half the sample rate would alias. At 22050 Hz the limit is 9922.5 Hz. A
    // skipped mode takes no random phase, so the draws after it shift.
    if (f >= fs * 0.45) continue;
    const long n = static_cast<long>(m.tau * 7.0 * fs);
    // The sine and its decay advance by one fixed rotation and one fixed factor per sample.
    const double phase0 = kTwoPi * rng.Unit();
    const double w = kTwoPi * f / fs;
    const double stepCos = std::cos(w), stepSin = std::sin(w);
    double c = std::cos(phase0), sn = std::sin(phase0);
    const double fall = std::exp(-1.0 / (m.tau * fs));
    double decay = 1.0;
    const long rise = static_cast<long>(0.001 * fs);  // 1 ms keeps the strike from clicking
    for (long i = 0; i < n; ++i) {
      const double env = (i < rise ? static_cast<double>(i) / rise : 1.0) * decay;
      out.Add(start + i, static_cast<float>(sn * env * m.amp * gain));
      // Rotates the (cos, sin) pair by w with the angle sum formulas. The new cosine waits in nc
      // because the sine update still needs the old one.
      const double nc = c * stepCos - sn * stepSin;
      sn = sn * stepCos + c * stepSin;
      c = nc;
      decay *= fall;
    }
  }
  if (tick > 0) {
    AddNoise(out, rng,
             at, {.dur = 0.004, .amp = tick * gain, .attack = 0.0003, .tau = 0.0025,
                  .filter = Biquad::Type::HighPass, .freq = 2500, .release = 0.002});
  }
}

void AddBell(Buffer& out, double at, const Bell& bell) {
  const double fs = out.sampleRate();
  const long start = out.IndexOf(at);
  const long n = static_cast<long>(bell.dur * fs);
  const double indexFall = std::exp(-1.0 / (bell.indexTau * fs));
  const double fall = std::exp(-1.0 / (bell.tau * fs));
  double index = bell.index, decay = 1.0;
  for (long i = 0; i < n; ++i) {
    const double t = i / fs;
    // The modulator is added to the carrier's phase, in radians. As the index decays the sidebands
    // fade and leave a plain sine at freq.
    const double mod = std::sin(kTwoPi * bell.freq * bell.ratio * t) * index;
    const double env = std::min(1.0, t / std::max(bell.attack, 1e-4)) * decay;
    // A linear fade over the last 20 ms ends the bell at zero even when tau is long: with dur 2,
    // the factor at 1.99 s is 0.5.
    const double fade = t > bell.dur - 0.02 ? (bell.dur - t) / 0.02 : 1.0;
    out.Add(start + i, static_cast<float>(std::sin(kTwoPi * bell.freq * t + mod) * env * fade * bell.amp));
    index *= indexFall;
    decay *= fall;
  }
}

void AddPluck(Buffer& out, Rng& rng, double at, double freq, double dur, float amp, float brightness) {
  const double fs = out.sampleRate();
  // The delay line holds one period in whole samples, so pitch is rounded: 44100 / 440 becomes 100
  // samples. At least two are kept.
  const std::size_t period = static_cast<std::size_t>(std::max(2.0, fs / freq));
  std::vector<float> line(period);
  // The pluck's excitation: noise, softened for a darker string.
  float prev = 0.f;
  for (float& s : line) {
    const float x = rng.Bipolar();
    // Brightness 1 passes the noise unchanged, while 0 moves only a fifth of the way to each new
    // value.
    prev = prev + (x - prev) * (0.2f + 0.8f * brightness);
    s = prev;
  }
  const long start = out.IndexOf(at);
  const long n = static_cast<long>(dur * fs);
  const float blend = 0.5f;
  const float loss = 0.996f;
  std::size_t pos = 0;
  for (long i = 0; i < n; ++i) {
    const std::size_t next = (pos + 1) % period;
    const float s = line[pos];
    // Averaging neighbours on each pass wears down high partials faster than low ones, and the
    // loss factor makes the whole string die away.
    line[pos] = loss * (blend * s + (1.f - blend) * line[next]);
    pos = next;
    const double t = i / fs;
    const double fade = t > dur - 0.03 ? (dur - t) / 0.03 : 1.0;
    out.Add(start + i, static_cast<float>(s * amp * fade));
  }
}

void AddVoice(Buffer& out, Rng& rng, double at, const Voice& voice) {
  const double fs = out.sampleRate();
  const long start = out.IndexOf(at);
  const long n = static_cast<long>(voice.dur * fs);
  Biquad f1, f2, f3;
  double phase = rng.Unit();
  double wander = 0.0;
  const double vibratoPhase = rng.Unit();
  for (long i = 0; i < n; ++i) {
    const double t = i / fs;
    const double u = t / voice.dur;
    // Formants slide linearly from one vowel to the other, refreshed every 32 samples. The wander
    // moves 5 % of the way to a new random target each time, which gives a slow drift instead of a
    // buzz.
    if ((i % 32) == 0) {
      const double k = voice.formantScale;
      auto lerp = [u](double a, double b) { return a + (b - a) * u; };
      f1.Set(Biquad::Type::BandPass, fs, lerp(voice.from.f1, voice.to.f1) * k, 6);
      f2.Set(Biquad::Type::BandPass, fs, lerp(voice.from.f2, voice.to.f2) * k, 8);
      f3.Set(Biquad::Type::BandPass, fs, lerp(voice.from.f3, voice.to.f3) * k, 10);
      wander += (rng.Bipolar() * voice.jitter - wander) * 0.05;
    }
    double f = voice.f0End > 0 ? ExpGlide(voice.f0, voice.f0End, t, voice.dur) : voice.f0;
    f *= std::pow(2.0, voice.vibratoDepth * std::sin(kTwoPi * (voice.vibratoHz * t + vibratoPhase)) / 12.0);
    f *= 1.0 + wander;
    const double dt = f / fs;
    // A saw through a gentle slope stands in for the vocal folds.
    const double source = Oscillator(Wave::Saw, phase, dt) * (1.0 - voice.breath) + rng.Bipolar() * voice.breath * 2.0;
    phase += dt;
    phase -= std::floor(phase);
    const float x = static_cast<float>(source);
    const double formed = f1.Process(x) * 1.0 + f2.Process(x) * 0.6 + f3.Process(x) * 0.3;
    double env = std::min(1.0, t / std::max(voice.attack, 1e-4));
    if (t > voice.dur - voice.release) env *= std::max(0.0, (voice.dur - t) / voice.release);
    out.Add(start + i, static_cast<float>(formed * env * voice.amp));
  }
}

void AddClap(Buffer& out, Rng& rng, double at, float amp, double centre) {
  // A clap is a few very fast bursts (the palms meeting unevenly), then a short room ring.
  for (int k = 0; k < 3; ++k) {
    // Bursts start at 0, 7 and 14 ms, and the ring follows at 21 ms.
    AddNoise(out, rng, at + k * 0.007,
             {.dur = 0.006, .amp = amp * 0.8f, .attack = 0.0003, .tau = 0.003, .filter = Biquad::Type::BandPass,
              .freq = centre, .q = 1.2, .release = 0.002});
  }
  AddNoise(out, rng, at + 0.021,
           {.dur = 0.06, .amp = amp, .attack = 0.0005, .tau = 0.018, .filter = Biquad::Type::BandPass,
            .freq = centre * 0.9, .q = 1.0, .release = 0.01});
}

void AddApplause(Buffer& out, Rng& rng, double at, double dur, int people, float amp) {
  for (int p = 0; p < people; ++p) {
    // Pace, tone and loudness are drawn once per clapper, so each keeps a character of their own;
    // only the gap between claps varies, by up to 15 %.
    const double rate = rng.Range(3.2, 5.5);
    const double centre = rng.Range(900, 2400);
    const float loud = static_cast<float>(rng.Range(0.4, 1.0));
    double t = rng.Range(0.0, 0.25);
    const double stop = dur * rng.Range(0.7, 1.0);
    while (t < stop) {
      // Swell in over the first claps, fade out towards each clapper's stop.
      const double swell = std::min(1.0, (t + 0.05) / 0.25) * std::min(1.0, (stop - t) / (0.4 * stop) + 0.1);
      AddClap(out, rng, at + t, static_cast<float>(amp * loud * swell), centre);
      t += (1.0 / rate) * rng.Range(0.85, 1.15);
    }
  }
}

void AddCrowd(Buffer& out, Rng& rng, double at, double dur, int voices, bool cheer, float amp) {
  const Vowel cheerVowels[] = {kVowelE, kVowelA, kVowelO, kVowelAe};
  for (int v = 0; v < voices; ++v) {
    const bool woman = rng.Unit() < 0.5;
    const double base = woman ? rng.Range(260, 420) : rng.Range(130, 220);
    const double onset = rng.Range(0.0, 0.25);
    // The 0.3 s floor lets a voice run past dur when dur is short.
    const double length = std::max(0.3, dur - onset - rng.Range(0.0, 0.5));
    Voice voice;
    voice.dur = length;
    voice.amp = amp * static_cast<float>(rng.Range(0.5, 1.0));
    voice.formantScale = woman ? 1.17 : 1.0;
    voice.breath = 0.25f;
    voice.vibratoHz = rng.Range(4.5, 6.5);
    voice.jitter = 0.03;
    if (cheer) {
      voice.f0 = base * 1.3;
      // Both kinds of shout start above the base pitch; the cheer settles near it, the other sinks
      // to 0.7 of it.
      voice.f0End = base * rng.Range(0.85, 1.1);
      voice.from = cheerVowels[rng.Int(0, 3)];
      voice.to = kVowelO;
      voice.attack = 0.04;
      voice.release = length * 0.5;
      voice.vibratoDepth = 0.6;
    } else {
      voice.f0 = base * 1.25;
      voice.f0End = base * 0.7;
      voice.from = kVowelAw;
      voice.to = kVowelU;
      voice.attack = 0.1;
      voice.release = length * 0.6;
      voice.vibratoDepth = 0.25;
    }
    AddVoice(out, rng, at + onset, voice);
  }
}

void AddKick(Buffer& out, double at, float amp) {
  // The fast pitch drop makes the thump, and the short triangle below adds the click of the
  // beater.
  AddTone(out, at, {.freq = 160, .freqEnd = 45, .glide = 0.12, .amp = amp, .dur = 0.35, .attack = 0.001,
                    .tau = 0.12, .release = 0.02});
  AddTone(out, at, {.freq = 1200, .freqEnd = 300, .glide = 0.01, .wave = Wave::Triangle, .amp = amp * 0.15f,
                    .dur = 0.012, .attack = 0.0005, .tau = 0.004, .release = 0.003});
}

void AddSnare(Buffer& out, Rng& rng, double at, float amp) {
  AddTone(out, at, {.freq = 200, .freqEnd = 160, .glide = 0.05, .wave = Wave::Triangle, .amp = amp * 0.5f,
                    .dur = 0.12, .attack = 0.001, .tau = 0.04, .release = 0.02});
  AddNoise(out, rng, at,
           {.dur = 0.2, .amp = amp, .attack = 0.001, .tau = 0.06, .filter = Biquad::Type::BandPass, .freq = 2500,
            .q = 0.6, .release = 0.03});
}

void AddHat(Buffer& out, Rng& rng, double at, float amp, bool open) {
  // Lower sample rates pull the corner down to stay well under half the rate: 22050 Hz gives 6615
  // instead of 7000.
  const double hp = std::min(7000.0, out.sampleRate() * 0.3);
  AddNoise(out, rng, at,
           {.dur = open ? 0.25 : 0.04, .amp = amp, .attack = 0.0005, .tau = open ? 0.12 : 0.015,
            .filter = Biquad::Type::HighPass, .freq = hp, .q = 0.8, .stages = 2, .release = 0.01});
}

void AddCrash(Buffer& out, Rng& rng, double at, float amp, double dur) {
  const double hp = std::min(5000.0, out.sampleRate() * 0.22);
  AddNoise(out, rng, at,
           {.dur = dur, .amp = amp, .attack = 0.001, .tau = dur * 0.35, .filter = Biquad::Type::HighPass,
            .freq = hp, .q = 0.6, .stages = 2, .release = 0.05});
}

}  // namespace soundgen::synth
