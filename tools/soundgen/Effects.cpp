/*
 * Builds sound effects out of noise, tones, decaying modes and bells. MakeEffect looks a name up
 * in a table, makes a random generator from that name and runs the recipe found there. A recipe
 * creates a Buffer, mixes layers into it at start times in seconds, applies any echo, reverb and
 * soft clipping, and sets the peak level last. Amplitudes inside a recipe therefore matter
 * relative to one another, except where SoftClip makes the absolute level count too. One generator
 * passes by reference through a whole recipe, so adding or moving a call that draws from it
 * changes the later draws.
 */
#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Rng.h"
#include "tools/soundgen/SoundNames.h"
#include "tools/soundgen/Synth.h"

namespace soundgen {

namespace {

using namespace synth;
using Type = Biquad::Type;

// One rate for every buffer here; Search also divides by it directly when it writes its hum sample
// by sample.
constexpr int kRate = kEffectSampleRate;

// Last step of the one-shot recipes. The fades come before Normalize because many clips are
// loudest within their first milliseconds: scaling first and fading afterwards could pull that
// loudest sample down and leave the clip below the requested peak. Looping clips must not come
// through here, since faded ends would be heard as a dip at every repeat.
Buffer Finish(Buffer b, float peak) {
  b.FadeEdges(0.0005, 0.015);
  b.Normalize(peak);
  return b;
}

// Delayed, darkened copies of what has been made so far: the range's walls answering a shot.
void AddEcho(Buffer& b, double delay, float gain, double lowPass) {
  // The samples are copied first because the loop writes into the same buffer it echoes. Reading
  // from b directly would pick up echoes already added and turn one repeat into a feedback chain.
  const std::vector<float> dry = b.samples();
  // The filter carries state from sample to sample, so a fresh one is made for each echo and the
  // samples must go through it in order.
  Biquad lp(Type::LowPass, b.sampleRate(), lowPass, 0.707);
  const long d = b.IndexOf(delay);
  // Each source sample i lands at i + d. For the last d samples that index lies beyond the end of
  // the buffer, so this loop depends on Add accepting such positions.
  for (std::size_t i = 0; i < dry.size(); ++i) b.Add(static_cast<long>(i) + d, lp.Process(dry[i]) * gain);
}

// A metal part of a gun snapping home.
void Clack(Buffer& b, Rng& r, double at, float amp, double pitch) {
  // A mode is a frequency in Hz, a level and a decay time in seconds. The 820 Hz mode decays
  // slowest, so it is the body left over once the brighter ones have gone.
  static constexpr Mode kModes[] = {{1650, 1.f, 0.018}, {2480, 0.7f, 0.012}, {3720, 0.5f, 0.009},
                                    {5310, 0.35f, 0.006}, {820, 0.5f, 0.03}};
  AddModes(b, r, at, kModes, amp, pitch, 0.8f);
  // The noise burst gives the contact its edge. Its centre is scaled by pitch by hand so that it
  // moves with the modes: at pitch 0.85 it sits at 2550 Hz instead of 3000.
  AddNoise(b, r, at,
           {.dur = 0.015, .amp = amp * 0.5f, .attack = 0.0003, .tau = 0.006, .filter = Type::BandPass,
            .freq = 3000 * pitch, .q = 0.9, .release = 0.005});
}

// Metal sliding on metal.
void Slide(Buffer& b, Rng& r, double at, double dur, float amp, double from, double to) {
  // The attack is a share of the duration rather than a fixed time, so short and long slides swell
  // in the same shape: a 0.14 s slide rises for 0.042 s. The order of from and to gives the
  // direction of travel, and callers swap it for the return stroke.
  AddNoise(b, r, at,
           {.dur = dur, .amp = amp, .attack = dur * 0.3, .filter = Type::BandPass, .freq = from, .freqEnd = to,
            .q = 1.5, .stages = 2, .release = 0.015});
}

// A coin: a small bright disc, inharmonic overtones ringing briefly.
void CoinPing(Buffer& b, Rng& r, double at, double freq, float amp) {
  // The overtones are built from freq here, which is why AddModes gets a pitch of 1.0 below. For
  // 1976 Hz they fall near 2905, 5454 and 10670 Hz, and the higher of them die sooner.
  const Mode modes[] = {{freq, 1.f, 0.16}, {freq * 2.76, 0.45f, 0.07}, {freq * 5.40, 0.2f, 0.035},
                        {freq * 1.47, 0.25f, 0.05}};
  AddModes(b, r, at, modes, amp, 1.0, 0.15f);
}

// A soft wooden bar, for cues that should be heard but not celebrated.
void Marimba(Buffer& b, Rng& r, double at, double freq, float amp) {
  // As in CoinPing, the pitch is already in the modes. The upper two are weak and fade within
  // hundredths of a second, which leaves almost a pure tone and keeps the cue soft.
  const Mode modes[] = {{freq, 1.f, 0.18}, {freq * 3.93, 0.25f, 0.045}, {freq * 9.2, 0.06f, 0.015}};
  AddModes(b, r, at, modes, amp, 1.0, 0.05f);
}

// Something light landing on the ground after a blast: a dull knock, no ring.
void HitDebris(Buffer& b, Rng& r, double at, float amp) {
  // The centre frequency is drawn anew on each call, so repeated knocks do not sound like the same
  // object falling twice.
  AddNoise(b, r, at, {.dur = 0.03, .amp = amp, .attack = 0.0005, .tau = 0.01, .filter = Type::BandPass,
                      .freq = r.Range(400, 1200), .q = 1.5, .release = 0.01});
}

// --- Weapons ---------------------------------------------------------------------------------

Buffer Ak47Shoot(Rng& r) {
  // The layers start within 20 ms of each other and overlap: the crack is over in 6 ms, the blast
  // darkens from 7000 to 450 Hz over 0.2 s, and the quiet 0.9 s rumble fills in behind them.
  Buffer b(kRate, 1.4);
  // The crack at the muzzle, the blast, the thump felt in the chest, then the range answering.
  AddNoise(b, r, 0, {.dur = 0.006, .amp = 1.0f, .attack = 0.0002, .tau = 0.003, .filter = Type::HighPass,
                     .freq = 2500, .release = 0.003});
  AddNoise(b, r, 0.001, {.dur = 0.2, .amp = 1.3f, .attack = 0.0005, .tau = 0.035, .filter = Type::LowPass,
                         .freq = 7000, .freqEnd = 450, .q = 0.8, .release = 0.04});
  AddTone(b, 0, {.freq = 150, .freqEnd = 46, .glide = 0.08, .amp = 1.1f, .dur = 0.25, .attack = 0.0008,
                 .tau = 0.08, .release = 0.04});
  AddNoise(b, r, 0.02, {.dur = 0.9, .amp = 0.1f, .attack = 0.04, .tau = 0.25, .filter = Type::LowPass,
                        .freq = 900, .freqEnd = 250, .stages = 2, .release = 0.08});
  AddEcho(b, 0.19, 0.22f, 1800);
  // This call also echoes the first echo, since AddEcho copies everything made so far. Besides the
  // repeats at 0.19 and 0.47 s there is a faint one at 0.66 s, with a gain of 0.22 * 0.1 = 0.022
  // before filtering. Swapping the two calls would change how the filters combine with the earlier
  // material.
  AddEcho(b, 0.47, 0.1f, 1200);
  Reverb(0.5f, 0.5f, 0.18f).Apply(b);
  // Clipping depends on the absolute level, so it has to follow the mixing and come before Finish.
  // Changing any amplitude above therefore changes the distortion too, not just the balance.
  b.SoftClip(1.8f);
  return Finish(std::move(b), 0.95f);
}

Buffer MissShoot(Rng& r) {
  // The whizz swells for 0.16 s, and the spark at 0.12 s and the whine at 0.13 s come in just
  // before its top, so the pass and the ricochet read as one event.
  Buffer b(kRate, 0.85);
  // The bullet's whizz past, then a ricochet whine off into the distance.
  AddNoise(b, r, 0, {.dur = 0.3, .amp = 0.6f, .attack = 0.16, .tau = 0.07, .filter = Type::BandPass,
                     .freq = 1500, .freqEnd = 5000, .q = 2.0, .release = 0.05});
  const Mode spark[] = {{2900, 0.6f, 0.02}, {4700, 0.4f, 0.012}};
  AddModes(b, r, 0.12, spark, 0.6f, 1.0, 0.5f);
  // The deep 28 Hz vibrato is what makes the falling tone flutter like a tumbling bullet; without
  // it this would be a plain downward whistle.
  AddTone(b, 0.13, {.freq = 3400, .freqEnd = 1100, .glide = 0.5, .amp = 0.35f, .dur = 0.5, .attack = 0.004,
                    .tau = 0.22, .release = 0.05, .vibratoHz = 28, .vibratoDepth = 0.4});
  Reverb(0.4f, 0.5f, 0.2f).Apply(b);
  return Finish(std::move(b), 0.8f);
}

Buffer LoadWeapon(Rng& r) {
  // Each slide fits between two clacks: the first ends at 0.17 s before the clack at 0.2, the
  // second at 0.52 s before the one at 0.55. Stretching a slide means moving the clacks after it.
  Buffer b(kRate, 0.9);
  // Bolt up, back, forward, locked.
  Clack(b, r, 0.0, 0.8f, 1.0);
  Slide(b, r, 0.03, 0.14, 0.3f, 2500, 1700);
  Clack(b, r, 0.2, 1.0f, 0.85);
  Slide(b, r, 0.4, 0.12, 0.3f, 1700, 2700);
  Clack(b, r, 0.55, 1.0f, 0.78);
  // A low thump at the same 0.55 s as the clack above gives the closing bolt its weight. The two
  // times must be changed together.
  AddTone(b, 0.55, {.freq = 190, .freqEnd = 150, .amp = 0.5f, .dur = 0.05, .attack = 0.0005, .tau = 0.025,
                    .release = 0.02});
  Clack(b, r, 0.64, 0.55f, 1.25);
  return Finish(std::move(b), 0.85f);
}

Buffer AimWeapon(Rng& r) {
  // The motor lasts 0.3 s and the click waits until 0.33 s, so the lens is heard to settle after
  // the movement rather than during it.
  Buffer b(kRate, 0.55);
  // The scope's zoom motor winding up, then the lens settling with a click.
  AddTone(b, 0, {.freq = 170, .freqEnd = 430, .glide = 0.3, .wave = Wave::Saw, .amp = 0.3f, .dur = 0.3,
                 .attack = 0.05, .release = 0.03, .vibratoHz = 45, .vibratoDepth = 0.3, .cutoff = 900,
                 .cutoffEnd = 2600, .q = 2.0});
  AddNoise(b, r, 0, {.dur = 0.25, .amp = 0.12f, .attack = 0.08, .tau = 0.1, .filter = Type::BandPass, .freq = 800,
                     .q = 0.7, .release = 0.03});
  Clack(b, r, 0.33, 0.55f, 1.6);
  return Finish(std::move(b), 0.7f);
}

Buffer UseBullet(Rng& r) {
  Buffer b(kRate, 0.5);
  // Brass rounds clinking into the magazine, then the magazine seated.
  static constexpr Mode kBrass[] = {{3100, 1.f, 0.03}, {4800, 0.6f, 0.02}, {7300, 0.4f, 0.012}, {1900, 0.5f, 0.04}};
  // The same brass modes are used three times with slightly different pitch, level and spacing, so
  // the clinks sound like separate rounds and not one sample repeated.
  AddModes(b, r, 0.0, kBrass, 0.6f, 1.0, 0.4f);
  AddModes(b, r, 0.09, kBrass, 0.5f, 1.06, 0.4f);
  AddModes(b, r, 0.16, kBrass, 0.55f, 0.96, 0.4f);
  Clack(b, r, 0.27, 0.9f, 0.9);
  return Finish(std::move(b), 0.75f);
}

Buffer UseScope(Rng& r) {
  Buffer b(kRate, 0.6);
  // Glass catching the light, a few turns of the mount screw, then the clamp.
  AddNoise(b, r, 0, {.dur = 0.14, .amp = 0.35f, .attack = 0.06, .tau = 0.06, .filter = Type::BandPass,
                     .freq = 3000, .freqEnd = 8000, .q = 3.0, .release = 0.04});
  static constexpr Mode kGlass[] = {{5200, 0.5f, 0.12}, {7900, 0.25f, 0.07}, {3300, 0.2f, 0.09}};
  AddModes(b, r, 0.08, kGlass, 0.5f, 1.0, 0.f);
  // Four quiet ticks at 0.2, 0.235, 0.27 and 0.305 s, each a little higher than the one before,
  // like a screw tightening. They have to be over before the clamp at 0.38 s.
  for (int i = 0; i < 4; ++i) Clack(b, r, 0.2 + i * 0.035, 0.18f, 2.2 + 0.05 * i);
  Clack(b, r, 0.38, 0.8f, 1.3);
  return Finish(std::move(b), 0.75f);
}

Buffer UseWeapon(Rng& r) {
  // The two heavy clacks use the lowest pitches given to Clack, 0.7 and 0.6, which makes this
  // weapon sound larger than the magazine or scope cues. The slide runs from 0.2 to 0.3 s, between
  // them.
  Buffer b(kRate, 0.7);
  // Swung up from the rack, then the action racked.
  AddNoise(b, r, 0, {.dur = 0.16, .amp = 0.3f, .attack = 0.1, .tau = 0.05, .filter = Type::BandPass, .freq = 500,
                     .freqEnd = 1800, .q = 1.2, .release = 0.03});
  Clack(b, r, 0.18, 1.0f, 0.7);
  Slide(b, r, 0.2, 0.1, 0.35f, 1400, 900);
  Clack(b, r, 0.33, 1.0f, 0.6);
  AddTone(b, 0.33, {.freq = 140, .freqEnd = 110, .amp = 0.6f, .dur = 0.06, .attack = 0.0005, .tau = 0.04,
                    .release = 0.02});
  Clack(b, r, 0.47, 0.5f, 1.1);
  return Finish(std::move(b), 0.85f);
}

Buffer Breath(Rng& r) {
  // The third argument marks the buffer as a loop, and IsLoopedEffect has to name the same clips.
  // The breath in runs from 0.1 to 1.3 s and the breath out from 1.55 to 2.85 s, so the seam at
  // 3.6 s falls in the pause.
  Buffer b(kRate, 3.6, true);
  // Slow, held breathing behind the scope: in, out, a pause; the loop closes on itself.
  AddNoise(b, r, 0.1, {.dur = 1.2, .amp = 0.35f, .attack = 0.9, .filter = Type::BandPass, .freq = 1100,
                       .freqEnd = 1500, .q = 1.2, .stages = 2, .release = 0.12});
  AddNoise(b, r, 1.55, {.dur = 1.3, .amp = 0.5f, .attack = 0.15, .tau = 0.6, .filter = Type::BandPass, .freq = 800,
                        .freqEnd = 520, .q = 0.9, .stages = 2, .release = 0.2});
  AddNoise(b, r, 1.55, {.dur = 1.0, .amp = 0.25f, .attack = 0.1, .tau = 0.5, .filter = Type::LowPass, .freq = 380,
                        .stages = 2, .release = 0.2});
  // An offset is removed before Normalize, because it would otherwise count towards the peak.
  // Finish is skipped on purpose: its edge fades belong to clips that start and stop, not to one
  // that repeats.
  b.RemoveDc();
  b.Normalize(0.5f);
  return b;
}

// --- Hits -------------------------------------------------------------------------------------

// A bullet striking a steel target: a hard tick, then the plate ringing.
Buffer HitIron(Rng& r, double base, double ring, double seconds) {
  Buffer b(kRate, seconds);
  static constexpr std::array<double, 10> kRatios = {1, 1.59, 2.14, 2.30, 2.65, 2.92, 3.16, 3.50, 4.15, 5.1};
  std::vector<Mode> modes;
  // Each partial is weaker and shorter than the one below it. Level falls from 1 to 1 / 4.15,
  // about 0.24, and decay from 0.9 to 0.27 times ring. The decay formula is linear, so a
  // fourteenth ratio would get 0.9 - 0.91 and go negative. The random one percent on each
  // frequency keeps the plate from ringing like a tuned instrument.
  for (std::size_t i = 0; i < kRatios.size(); ++i) {
    modes.push_back({base * kRatios[i] * r.Range(0.99, 1.01), static_cast<float>(1.0 / (1.0 + 0.35 * i)),
                     ring * (0.9 - 0.07 * static_cast<double>(i))});
  }
  AddModes(b, r, 0, modes, 0.5f, 1.0, 0.f);
  AddNoise(b, r, 0, {.dur = 0.01, .amp = 0.9f, .attack = 0.0002, .tau = 0.005, .filter = Type::HighPass,
                     .freq = 1500, .release = 0.004});
  AddTone(b, 0, {.freq = 120, .freqEnd = 70, .amp = 0.35f, .dur = 0.06, .attack = 0.0005, .tau = 0.03,
                 .release = 0.02});
  Reverb(0.45f, 0.4f, 0.15f).Apply(b);
  return Finish(std::move(b), 0.9f);
}

// A bullet thudding into wood: a short crack and a dull, quickly damped knock.
Buffer HitWood(Rng& r, double pitch, double damp, double seconds) {
  Buffer b(kRate, seconds);
  // damp scales only the decay times of these modes. With 0.7 the 190 Hz knock decays in 0.035 s
  // instead of 0.05, which is how the second wood sound comes out as a thinner, drier board.
  const Mode modes[] = {{190, 1.f, 0.05 * damp}, {420, 0.6f, 0.035 * damp}, {710, 0.45f, 0.025 * damp},
                        {1150, 0.3f, 0.015 * damp}, {1800, 0.2f, 0.01 * damp}};
  AddModes(b, r, 0, modes, 0.8f, pitch, 0.f);
  AddNoise(b, r, 0, {.dur = 0.004, .amp = 0.6f, .attack = 0.0002, .tau = 0.002, .filter = Type::HighPass,
                     .freq = 3000, .release = 0.002});
  // pitch is handed to AddModes above but multiplied in by hand here, so the knock and its noise
  // shift together. The 3000 Hz tick and the 2800 Hz splintering stay put because they belong to
  // the bullet's impact rather than the size of the wood.
  AddNoise(b, r, 0, {.dur = 0.04, .amp = 0.7f, .attack = 0.0005, .tau = 0.015, .filter = Type::LowPass,
                     .freq = 2000 * pitch, .release = 0.01});
  AddNoise(b, r, 0.01, {.dur = 0.12, .amp = 0.12f, .attack = 0.005, .tau = 0.04, .filter = Type::BandPass,
                        .freq = 2800, .q = 1.0, .release = 0.02});
  return Finish(std::move(b), 0.85f);
}

Buffer HitPlate(Rng& r) {
  Buffer b(kRate, 0.7);
  // A clay saucer bursting: a pop, a spray of ceramic grains, a few fragments ringing.
  AddNoise(b, r, 0, {.dur = 0.02, .amp = 1.0f, .attack = 0.0003, .tau = 0.01, .filter = Type::BandPass,
                     .freq = 2500, .q = 0.7, .release = 0.01});
  AddTone(b, 0, {.freq = 260, .freqEnd = 120, .amp = 0.4f, .dur = 0.05, .attack = 0.0005, .tau = 0.02,
                 .release = 0.02});
  for (int i = 0; i < 28; ++i) {
    // Raising the draw to the power 1.8 crowds the grains towards the burst: a draw of 0.5 gives
    // 0.004 + 0.287 * 0.3, about 0.09 s, where an even spread would give 0.154. The latest
    // possible start is 0.304 s.
    const double t = 0.004 + std::pow(r.Unit(), 1.8) * 0.3;
    // Later grains are quieter. The factor 1 - 2.5t is still 0.24 at the latest start but reaches
    // zero at 0.4 s, so a wider spread above needs a gentler slope here or the amplitudes turn
    // negative.
    const float amp = static_cast<float>(0.5 * (1.0 - t * 2.5) * r.Range(0.4, 1.0));
    AddNoise(b, r, t, {.dur = r.Range(0.004, 0.015), .amp = amp, .attack = 0.0003, .tau = 0.005,
                       .filter = Type::BandPass, .freq = r.Range(3000, 7000), .q = 4.0, .release = 0.004});
  }
  for (int i = 0; i < 6; ++i) {
    // Built inside the loop so that each fragment draws its own frequency and decay; the start
    // time is drawn afterwards, in the call.
    const Mode m[] = {{r.Range(3000, 6000), 1.f, r.Range(0.02, 0.05)}};
    AddModes(b, r, 0.01 + r.Unit() * 0.2, m, 0.25f, 1.0, 0.f);
  }
  return Finish(std::move(b), 0.85f);
}

Buffer Beer(Rng& r) {
  Buffer b(kRate, 1.3);
  // A bottle bursting: the clink of the glass, the crunch, shards tinkling down and the beer splashing.
  AddNoise(b, r, 0, {.dur = 0.01, .amp = 1.0f, .attack = 0.0002, .tau = 0.004, .filter = Type::HighPass,
                     .freq = 2500, .release = 0.004});
  static constexpr Mode kBottle[] = {{1050, 0.6f, 0.06}, {2630, 0.5f, 0.04}, {4400, 0.4f, 0.03}};
  AddModes(b, r, 0, kBottle, 0.7f, 1.0, 0.f);
  AddNoise(b, r, 0.002, {.dur = 0.12, .amp = 0.6f, .attack = 0.001, .tau = 0.04, .filter = Type::BandPass,
                         .freq = 4500, .q = 0.8, .release = 0.02});
  for (int i = 0; i < 40; ++i) {
    // The product of two draws leans towards zero, with an average of a quarter, so shards are
    // dense right after the burst and thin out. They start no later than 0.755 s, which keeps the
    // factor 1 - t below positive.
    const double t = 0.005 + r.Unit() * r.Unit() * 0.75;
    const float amp = static_cast<float>(0.28 * (1.0 - t) * r.Range(0.3, 1.0));
    const Mode shard[] = {{r.Range(2500, 9500), 1.f, r.Range(0.015, 0.07)},
                          {r.Range(2500, 9500), 0.6f, r.Range(0.01, 0.04)}};
    AddModes(b, r, t, shard, amp, 1.0, 0.1f);
  }
  AddNoise(b, r, 0.02, {.dur = 0.3, .amp = 0.25f, .attack = 0.01, .tau = 0.1, .filter = Type::LowPass, .freq = 1200,
                        .release = 0.05});
  for (int i = 0; i < 6; ++i) {
    const double t = 0.05 + r.Unit() * 0.3;
    // Drawn once and kept, because both ends of the bubble's glide depend on it: 350 Hz rises to
    // 770, 700 Hz to 1540. The quick upward sweep is what makes a short tone sound like liquid.
    const double f = r.Range(350, 700);
    AddTone(b, t, {.freq = f, .freqEnd = f * 2.2, .amp = 0.08f, .dur = 0.025, .attack = 0.002, .tau = 0.012,
                   .release = 0.005});
  }
  Reverb(0.4f, 0.4f, 0.15f).Apply(b);
  return Finish(std::move(b), 0.85f);
}

Buffer Boom(Rng& r) {
  Buffer b(kRate, 2.6);
  // A barrel going up: a deep thump, the blast, a rolling rumble and crackling debris.
  AddTone(b, 0, {.freq = 90, .freqEnd = 32, .glide = 0.4, .amp = 1.0f, .dur = 0.8, .attack = 0.002, .tau = 0.35,
                 .release = 0.2});
  AddNoise(b, r, 0, {.dur = 1.6, .amp = 1.2f, .attack = 0.002, .tau = 0.25, .filter = Type::LowPass, .freq = 5000,
                     .freqEnd = 120, .stages = 2, .release = 0.3});
  AddNoise(b, r, 0.02, {.dur = 2.2, .amp = 0.5f, .attack = 0.05, .tau = 0.7, .filter = Type::LowPass, .freq = 180,
                        .stages = 2, .release = 0.2});
  for (int i = 0; i < 60; ++i) {
    // Exponentially distributed start times give crackle that is thick at first and sparse later:
    // a draw of 0.5 lands near 0.26 s. The factor 0.999 keeps the logarithm away from zero even
    // for a draw of 1, which would give about 2.42 s, and the cap of 2.0 holds such stragglers
    // inside the 2.6 s buffer.
    const double t = 0.02 + std::min(2.0, -std::log(1.0 - r.Unit() * 0.999) * 0.35);
    AddNoise(b, r, t, {.dur = 0.003, .amp = static_cast<float>(0.35 * std::exp(-t / 0.6)), .attack = 0.0002,
                       .tau = 0.0015, .filter = Type::HighPass, .freq = 3000, .release = 0.002});
  }
  // Debris lands between 0.6 and 1.6 s, after the blast has had time to die down, so these quiet
  // knocks can be heard.
  for (int i = 0; i < 4; ++i) HitDebris(b, r, 0.6 + r.Unit() * 1.0, 0.12f);
  Reverb(0.7f, 0.6f, 0.25f).Apply(b);
  // The hardest clipping among these recipes. It squeezes thump, blast and reverb tail together,
  // which is why it comes after Reverb and before the final level.
  b.SoftClip(2.2f);
  return Finish(std::move(b), 0.95f);
}

// --- People -----------------------------------------------------------------------------------

Buffer WomanDie(Rng& r) {
  Buffer b(kRate, 1.3);
  // A sharp gasp, then a falling scream.
  AddNoise(b, r, 0, {.dur = 0.08, .amp = 0.3f, .attack = 0.02, .tau = 0.04, .filter = Type::BandPass, .freq = 2000,
                     .q = 1.5, .release = 0.02});
  AddVoice(b, r, 0.05, {.dur = 1.15, .f0 = 640, .f0End = 360, .from = kVowelAe, .to = kVowelAw, .amp = 0.6f,
                        .attack = 0.04, .release = 0.4, .vibratoHz = 6.5, .vibratoDepth = 0.7, .breath = 0.3f,
                        .formantScale = 1.2, .jitter = 0.06});
  b.SoftClip(2.0f);  // a strained throat: the clean vowel gets its rasp
  // Reverb follows the clipping here, the other way round from the gunshots, so the rasp stays on
  // the voice and the room's tail is left undistorted.
  Reverb(0.4f, 0.5f, 0.15f).Apply(b);
  return Finish(std::move(b), 0.85f);
}

// level must be 1, 2 or 3, since it indexes people directly. Higher levels keep what the lower
// ones have and add to it: 5 people in 2 s, then 12 in 2.5 s with voices, then 24 in 3 s with a
// cheering crowd and a whistle.
Buffer WomanClap(Rng& r, int level) {
  const double seconds = 1.5 + 0.5 * level;
  Buffer b(kRate, seconds);
  const int people[] = {5, 12, 24};
  // Clapping stops 0.3 s before the end of the buffer, and the crowd below ends earlier still,
  // which leaves room for the reverb to fade.
  AddApplause(b, r, 0, seconds - 0.3, people[level - 1], 0.5f);
  if (level >= 2) {
    // A couple of delighted "woo"s.
    for (int i = 0; i < 2; ++i) {
      // One draw sets both ends of the glide, so every "woo" rises by the same ratio: 480 Hz goes
      // up to 648.
      const double f = r.Range(480, 560);
      AddVoice(b, r, 0.1 + 0.3 * i, {.dur = 0.7, .f0 = f, .f0End = f * 1.35, .from = kVowelU, .to = kVowelO,
                                     .amp = 0.35f, .attack = 0.05, .release = 0.3, .vibratoHz = 6,
                                     .vibratoDepth = 0.5, .breath = 0.2f, .formantScale = 1.2});
    }
  }
  if (level >= 3) {
    AddCrowd(b, r, 0.05, seconds - 0.6, 10, true, 0.25f);
    // Someone whistling through their fingers.
    AddTone(b, 0.3, {.freq = 2200, .freqEnd = 3100, .glide = 0.25, .amp = 0.12f, .dur = 0.6, .attack = 0.03,
                     .release = 0.1, .vibratoHz = 7, .vibratoDepth = 0.3});
  }
  Reverb(0.5f, 0.5f, 0.2f).Apply(b);
  return Finish(std::move(b), 0.8f);
}

// --- Interface --------------------------------------------------------------------------------

Buffer Button(Rng& r) {
  // The shortest clip here. Finish fades the last 15 ms whatever the length, a sixth of these 90
  // ms, so the click has to be over well before that.
  Buffer b(kRate, 0.09);
  AddTone(b, 0, {.freq = 1900, .freqEnd = 1100, .glide = 0.012, .amp = 0.8f, .dur = 0.03, .attack = 0.0005,
                 .tau = 0.012, .release = 0.008});
  AddNoise(b, r, 0, {.dur = 0.004, .amp = 0.3f, .attack = 0.0002, .tau = 0.0015, .filter = Type::HighPass,
                     .freq = 4000, .release = 0.002});
  return Finish(std::move(b), 0.6f);
}

// The generator is unnamed because nothing here is random, but the parameter stays so that the
// function fits Recipe. The second tone is 1.5 times the first, a fifth up, which reads as "on".
Buffer ToggleOn(Rng&) {
  Buffer b(kRate, 0.2);
  AddTone(b, 0, {.freq = 880, .wave = Wave::Square, .amp = 0.3f, .dur = 0.05, .attack = 0.002, .tau = 0.03,
                 .release = 0.01, .cutoff = 3000});
  AddTone(b, 0.055, {.freq = 1320, .wave = Wave::Square, .amp = 0.3f, .dur = 0.08, .attack = 0.002, .tau = 0.05,
                     .release = 0.02, .cutoff = 3500});
  return Finish(std::move(b), 0.55f);
}

// The opposite gesture to ToggleOn: the second tone drops from 700 to 470 Hz and lasts longer, and
// the softer triangle wave keeps it from sounding like an error.
Buffer Cancell(Rng&) {
  Buffer b(kRate, 0.3);
  AddTone(b, 0, {.freq = 700, .wave = Wave::Triangle, .amp = 0.5f, .dur = 0.07, .attack = 0.003, .tau = 0.05,
                 .release = 0.015});
  AddTone(b, 0.08, {.freq = 470, .wave = Wave::Triangle, .amp = 0.5f, .dur = 0.12, .attack = 0.003, .tau = 0.06,
                    .release = 0.03});
  return Finish(std::move(b), 0.55f);
}

Buffer WrongAction(Rng&) {
  Buffer b(kRate, 0.32);
  // Two short, beating buzzes: "not now".
  for (int i = 0; i < 2; ++i) {
    // The two tones differ by 11 Hz, so together they throb 11 times a second. Each buzz of 0.09 s
    // holds about one such beat, which gives it roughness rather than a clear pitch.
    for (double f : {180.0, 191.0}) {
      AddTone(b, i * 0.13, {.freq = f, .wave = Wave::Square, .amp = 0.3f, .dur = 0.09, .attack = 0.003,
                            .release = 0.01, .cutoff = 1500});
    }
  }
  return Finish(std::move(b), 0.45f);
}

Buffer BuyFailed(Rng& r) {
  Buffer b(kRate, 0.55);
  // A dull two-step "bonk bonk" downwards.
  AddTone(b, 0, {.freq = 311, .wave = Wave::Square, .amp = 0.4f, .dur = 0.11, .attack = 0.003, .tau = 0.08,
                 .release = 0.02, .cutoff = 1200});
  // 233 Hz is a fourth below the first note, and the closing filter dulls it further. The noise at
  // the same 0.14 s is the thud of this second step, so the two start times belong together.
  AddTone(b, 0.14, {.freq = 233, .wave = Wave::Square, .amp = 0.45f, .dur = 0.25, .attack = 0.003, .tau = 0.12,
                    .release = 0.04, .cutoff = 900, .cutoffEnd = 300});
  AddNoise(b, r, 0.14, {.dur = 0.03, .amp = 0.2f, .attack = 0.001, .tau = 0.01, .filter = Type::LowPass,
                        .freq = 600, .release = 0.01});
  return Finish(std::move(b), 0.5f);
}

Buffer Coin(Rng& r) {
  Buffer b(kRate, 0.5);
  // Two coins 0.07 s apart, the second a fourth higher and louder, so the pair sounds like a gain.
  // Both pings fade on their own well inside the half second.
  CoinPing(b, r, 0, 1976, 0.7f);
  CoinPing(b, r, 0.07, 2637, 0.9f);
  return Finish(std::move(b), 0.7f);
}

Buffer GetCoin(Rng& r) {
  Buffer b(kRate, 1.1);
  // A handful of coins raining into the purse.
  static constexpr double kPitches[] = {2093, 2349, 2637, 3136, 3520};
  std::vector<double> times;
  // All start times are drawn before any coin is made. After sorting, the pitch draws in the next
  // loop go to the coins in the order they are heard.
  for (int i = 0; i < 12; ++i) times.push_back(r.Unit() * 0.6);
  std::sort(times.begin(), times.end());
  // The integer range has to match the five entries of kPitches. The extra one percent of detuning
  // keeps two coins with the same base pitch from sounding identical.
  for (double t : times) CoinPing(b, r, t, kPitches[r.Int(0, 4)] * r.Range(0.99, 1.01), 0.5f);
  // The closing bell waits until 0.62 s, just after the latest possible coin at 0.6, and ends at
  // 1.07 s inside the 1.1 s buffer.
  AddBell(b, 0.62, {.freq = 4186, .ratio = 2.0, .index = 1.0, .indexTau = 0.05, .amp = 0.15f, .tau = 0.2,
                    .dur = 0.45});
  Reverb(0.35f, 0.3f, 0.15f).Apply(b);
  return Finish(std::move(b), 0.75f);
}

Buffer BuyItem(Rng& r) {
  Buffer b(kRate, 1.1);
  // The till: a key press, the drawer rolling out with its bell, coins in the tray.
  Clack(b, r, 0, 0.6f, 0.7);
  AddNoise(b, r, 0.03, {.dur = 0.18, .amp = 0.3f, .attack = 0.01, .tau = 0.08, .filter = Type::BandPass,
                        .freq = 1200, .q = 1.0, .release = 0.02});
  // Six faint, high clacks 22 ms apart lie over the noise above and become the ratchet of the
  // rolling drawer.
  for (int i = 0; i < 6; ++i) Clack(b, r, 0.04 + i * 0.022, 0.12f, 1.8);
  // The ratio 2.76 is not a whole number, so the overtones are out of tune with the note and the
  // sound is metallic. The second bell starts at the same moment and a third higher, and the two
  // are heard as one.
  AddBell(b, 0.12, {.freq = 2093, .ratio = 2.76, .index = 2.0, .indexTau = 0.05, .amp = 0.5f, .tau = 0.35,
                    .dur = 0.95});
  AddBell(b, 0.12, {.freq = 2637, .ratio = 2.76, .index = 1.5, .indexTau = 0.05, .amp = 0.3f, .tau = 0.3,
                    .dur = 0.95});
  for (int i = 0; i < 5; ++i) CoinPing(b, r, 0.2 + r.Unit() * 0.25, r.Range(2200, 3400), 0.3f);
  return Finish(std::move(b), 0.8f);
}

Buffer Search(Rng& r) {
  Buffer b(kRate, 2.0, true);
  // A sonar sweep that repeats while the opponent is looked for.
  for (int k = 0; k < 3; ++k) {
    // Each answer comes 0.45 s later at well under half the level of the one before. The third
    // starts at 0.9 s and lasts 1.2 s, which carries it 0.1 s past the end of this 2 s looped
    // buffer.
    const float amp[] = {0.5f, 0.18f, 0.07f};
    AddTone(b, 0.45 * k, {.freq = 1320, .amp = amp[k], .dur = 1.2, .attack = 0.002, .tau = 0.28, .release = 0.1,
                          .vibratoHz = 3, .vibratoDepth = 0.05});
  }
  AddNoise(b, r, 0.2, {.dur = 1.6, .amp = 0.12f, .attack = 1.2, .filter = Type::BandPass, .freq = 600,
                       .freqEnd = 1800, .q = 3.0, .stages = 2, .release = 0.1});
  // A steady hum whose period divides the loop, so that it runs straight through the seam.
  auto& s = b.samples();
  // 110 Hz over 2 s makes exactly 220 cycles, so the last sample leads straight into the first. A
  // new loop length or frequency must keep the product whole, or the hum will click at every
  // repeat. The reference writes directly into the buffer, on top of the pings.
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] += 0.03f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 110.0 * i / kRate));
  b.RemoveDc();
  b.Normalize(0.6f);
  return b;
}

Buffer SearchDown(Rng&) {
  Buffer b(kRate, 1.0);
  // Found: a quick rising chime.
  const double notes[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) {
    // Start and duration cancel out, 0.07 * i + 0.95 - 0.07 * i, so all the bells stop together at
    // 0.95 s, inside the 1 s buffer. The later, higher notes decay more slowly and carry the end
    // of the chime.
    AddBell(b, 0.07 * i, {.freq = Midi(notes[i]), .ratio = 2.0, .index = 1.5, .indexTau = 0.08, .amp = 0.4f,
                          .tau = 0.3 + 0.1 * i, .dur = 0.95 - 0.07 * i});
  }
  return Finish(std::move(b), 0.7f);
}

Buffer MedalTake(Rng& r) {
  Buffer b(kRate, 1.5);
  // The medal's clink, a bright chord and a shimmer running up.
  static constexpr Mode kMedal[] = {{2200, 1.f, 0.2}, {3500, 0.6f, 0.15}, {5100, 0.4f, 0.1}, {1300, 0.4f, 0.25}};
  AddModes(b, r, 0, kMedal, 0.5f, 1.0, 0.3f);
  for (double n : {84.0, 88.0, 91.0}) {
    AddBell(b, 0.05, {.freq = Midi(n), .ratio = 3.0, .index = 1.2, .indexTau = 0.2, .amp = 0.25f, .tau = 0.6,
                      .dur = 1.4});
  }
  for (int i = 0; i < 10; ++i) {
    // Equal frequency ratios make even musical steps: ten tones from 3000 Hz up to about 5600,
    // just short of an octave, in under half a second.
    AddTone(b, 0.1 + i * 0.04, {.freq = 3000 * std::pow(2.0, i / 10.0), .amp = 0.1f, .dur = 0.03, .attack = 0.002,
                                .tau = 0.05, .release = 0.05});
  }
  Reverb(0.5f, 0.3f, 0.25f).Apply(b);
  return Finish(std::move(b), 0.8f);
}

Buffer PvpStart(Rng& r) {
  // The riser ends at 0.7 s and everything in the hit starts at 0.72. Those 20 ms of near silence
  // sharpen the impact, and the 0.72 in kick, crash, low tone and chord must stay the same.
  Buffer b(kRate, 2.2);
  // A riser into a hit: cymbal, drum and a brass stab.
  AddNoise(b, r, 0, {.dur = 0.7, .amp = 0.5f, .attack = 0.65, .filter = Type::BandPass, .freq = 400, .freqEnd = 5000,
                     .q = 1.5, .release = 0.02});
  AddTone(b, 0, {.freq = 110, .freqEnd = 440, .wave = Wave::Saw, .amp = 0.2f, .dur = 0.7, .attack = 0.6,
                 .release = 0.02, .cutoff = 600, .cutoffEnd = 3000});
  AddKick(b, 0.72, 1.0f);
  AddCrash(b, r, 0.72, 0.5f, 1.4);
  AddTone(b, 0.72, {.freq = 65, .freqEnd = 50, .amp = 0.5f, .dur = 0.6, .attack = 0.002, .tau = 0.3,
                    .release = 0.1});
  // C, G, C and E flat: the minor third makes the stab tense instead of festive.
  for (double n : {48.0, 55.0, 60.0, 63.0}) {
    AddTone(b, 0.72, {.freq = Midi(n), .wave = Wave::Saw, .amp = 0.22f, .dur = 0.5, .attack = 0.01, .tau = 0.3,
                      .sustain = 0.3f, .release = 0.2, .cutoff = 3000, .cutoffEnd = 700, .detuneCents = 12});
  }
  Reverb(0.6f, 0.4f, 0.25f).Apply(b);
  b.SoftClip(1.5f);
  return Finish(std::move(b), 0.9f);
}

Buffer SetBell(Rng& r, int round) {
  // The round bell, rung once per round number.
  const double seconds = 1.2 + 0.22 * (round - 1);
  Buffer b(kRate, seconds);
  // Every round is a semitone higher than the one before: 1480, 1568 and about 1661 Hz. A round
  // below 1 would strike nothing at all.
  const double f = 1480 * std::pow(2.0, (round - 1) / 12.0);
  for (int i = 0; i < round; ++i) {
    const double at = 0.22 * i;
    AddBell(b, at, {.freq = f, .ratio = 2.76, .index = 2.5, .indexTau = 0.08, .amp = 0.4f, .tau = 0.5,
                    .dur = seconds - at});
    // The octave below the bell adds a long-lasting body, and the part at 1.5 f a shorter colour
    // above it.
    const Mode m[] = {{f * 0.5, 0.5f, 0.6}, {f * 1.5, 0.3f, 0.3}};
    AddModes(b, r, at, m, 0.3f, 1.0, 0.2f);
  }
  return Finish(std::move(b), 0.8f);
}

Buffer SettleRoundScore(Rng&) {
  Buffer b(kRate, 0.9);
  // The score counting up, tick by tick, then landing.
  for (int i = 0; i < 8; ++i) {
    // Ticks climb in whole tones from note 72 to 86, the last at 0.315 s. The bell at 0.38 s comes
    // about one and a half ticks later and ten semitones higher, so it stands out as the end of
    // the count.
    AddTone(b, 0.045 * i, {.freq = Midi(72 + 2 * i), .wave = Wave::Square, .amp = 0.3f, .dur = 0.03, .attack = 0.001,
                           .tau = 0.015, .release = 0.01, .cutoff = 4000});
  }
  AddBell(b, 0.38, {.freq = Midi(96), .ratio = 2.0, .index = 1.2, .indexTau = 0.06, .amp = 0.4f, .tau = 0.2,
                    .dur = 0.5});
  return Finish(std::move(b), 0.55f);
}

Buffer LuckDraw(Rng& r) {
  Buffer b(kRate, 4.8);
  // The wheel: clicks of its pegs speeding up, running, slowing to a stop, over a low whirr.
  auto interval = [](double t) {
    if (t < 0.8) return 0.13 - (0.13 - 0.05) * t / 0.8;
    if (t < 3.3) return 0.05;
    return 0.05 + (0.22 - 0.05) * std::min(1.0, (t - 3.3) / 1.2);
  };
  static constexpr Mode kPeg[] = {{2100, 1.f, 0.01}, {3400, 0.5f, 0.006}, {900, 0.3f, 0.015}};
  int k = 0;
  // The gap is taken at the current click before t moves on. Alternating between two pitches makes
  // the wheel tick-tock and lets its slowing be followed by ear. Clicks stop before 4.55 s,
  // leaving the last one room in the 4.8 s buffer.
  for (double t = 0; t < 4.55; t += interval(t), ++k) AddModes(b, r, t, kPeg, 0.5f, (k % 2) ? 1.0 : 1.06, 0.2f);
  AddNoise(b, r, 0, {.dur = 4.5, .amp = 0.08f, .attack = 0.6, .tau = 2.5, .filter = Type::BandPass, .freq = 300,
                     .q = 2.0, .release = 0.2});
  return Finish(std::move(b), 0.75f);
}

Buffer LuckDrawResult(Rng& r) {
  Buffer b(kRate, 1.8);
  // The prize: a run up the chord, a held shimmer and a spill of coins.
  const double notes[] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i) {
    AddBell(b, 0.05 * i, {.freq = Midi(notes[i]), .ratio = 2.0, .index = 1.8, .indexTau = 0.06, .amp = 0.3f,
                          .tau = 0.25, .dur = 0.8});
  }
  // The held chord enters 0.1 s after the run's last note starts, mostly an octave lower, to
  // support it from below. The crash at the same 0.3 s marks the moment, and the bells last
  // exactly to the end at 1.8 s.
  for (double n : {72.0, 76.0, 79.0, 84.0}) {
    AddBell(b, 0.3, {.freq = Midi(n), .ratio = 3.0, .index = 1.0, .indexTau = 0.3, .amp = 0.2f, .tau = 0.7,
                     .dur = 1.5});
  }
  for (int i = 0; i < 14; ++i) CoinPing(b, r, 0.2 + r.Unit() * 0.8, r.Range(2000, 3600), 0.25f);
  AddCrash(b, r, 0.3, 0.12f, 1.2);
  Reverb(0.5f, 0.4f, 0.2f).Apply(b);
  return Finish(std::move(b), 0.85f);
}

// --- Results ----------------------------------------------------------------------------------

// A brass section note: detuned saws whose filter opens as the note speaks.
void Brass(Buffer& b, double at, double note, double dur, float amp) {
  // Vibrato is given only to notes longer than 0.4 s. At 5.5 Hz a 0.11 s note would hold little
  // more than half a swing and would just sound out of tune.
  AddTone(b, at, {.freq = Midi(note), .wave = Wave::Saw, .amp = amp, .dur = dur, .attack = 0.02, .tau = 0.4,
                  .sustain = 0.7f, .release = 0.08, .vibratoHz = 5.5, .vibratoDepth = dur > 0.4 ? 0.15 : 0.0,
                  .cutoff = 3200, .cutoffEnd = 1400, .q = 1.0, .detuneCents = 10});
}

// Mixes into the caller's buffer without finishing it, so it can sit under a crowd or stand alone.
// Everything is scaled from amp. Three pickup notes of 0.11 s come every 0.13 s, leaving a small
// gap for the tongue, and the goal note at 0.39 s is joined by a chord, a drum and a crash. The
// brass is over 1.19 s after at.
void Fanfare(Buffer& b, Rng& r, double at, float amp) {
  Brass(b, at + 0.0, 67, 0.11, amp);
  Brass(b, at + 0.13, 72, 0.11, amp);
  Brass(b, at + 0.26, 76, 0.11, amp);
  Brass(b, at + 0.39, 79, 0.8, amp);
  for (double n : {60.0, 64.0, 67.0}) Brass(b, at + 0.39, n, 0.8, amp * 0.6f);
  AddTone(b, at + 0.39, {.freq = Midi(36), .freqEnd = Midi(36) * 0.9, .amp = amp * 1.2f, .dur = 0.4, .attack = 0.002,
                         .tau = 0.25, .release = 0.1});
  AddCrash(b, r, at + 0.39, amp * 0.4f, 1.2);
}

Buffer Win(Rng& r) {
  Buffer b(kRate, 2.2);
  Fanfare(b, r, 0, 0.3f);
  for (int i = 0; i < 6; ++i) {
    // These bells start after the fanfare's top note has landed at 0.39 s, so the run in whole
    // tones decorates the held chord and does not blur the pickup.
    AddBell(b, 0.45 + 0.06 * i, {.freq = Midi(84 + 2.0 * i), .ratio = 2.0, .index = 1.0, .indexTau = 0.05,
                                 .amp = 0.1f, .tau = 0.25, .dur = 0.8});
  }
  Reverb(0.6f, 0.4f, 0.25f).Apply(b);
  return Finish(std::move(b), 0.85f);
}

Buffer Lose(Rng&) {
  Buffer b(kRate, 2.4);
  // The sad trombone: three steps down and a long sagging last note.
  const double notes[] = {55, 54, 53};
  for (int i = 0; i < 3; ++i) {
    // The filter opens from 500 to 1600 Hz on each note, which gives the "wah" of a muted horn.
    // Notes are 0.3 s long on a 0.38 s beat, so they stay separate.
    AddTone(b, 0.38 * i, {.freq = Midi(notes[i]), .wave = Wave::Saw, .amp = 0.45f, .dur = 0.3, .attack = 0.03,
                          .release = 0.05, .cutoff = 500, .cutoffEnd = 1600, .q = 2.0, .detuneCents = 8});
  }
  // 1.14 s is the next beat of the loop above, 3 * 0.38, and has to follow if that spacing
  // changes. The note sags by 0.7 of a semitone, which is why Midi is given a fractional note.
  AddTone(b, 1.14, {.freq = Midi(52), .freqEnd = Midi(51.3), .glide = 0.9, .wave = Wave::Saw, .amp = 0.45f,
                    .dur = 0.9, .attack = 0.03, .release = 0.12, .vibratoHz = 5, .vibratoDepth = 0.5, .cutoff = 500,
                    .cutoffEnd = 1400, .q = 2.0, .detuneCents = 8});
  Reverb(0.5f, 0.5f, 0.2f).Apply(b);
  return Finish(std::move(b), 0.8f);
}

Buffer ResultLoseHuman(Rng& r) {
  Buffer b(kRate, 2.6);
  // The crowd's "aww" over a dark, falling chord.
  AddCrowd(b, r, 0, 2.1, 14, false, 0.35f);
  // A D minor chord in which every voice slides down by one semitone, so the chord keeps its shape
  // while it sinks.
  for (double n : {50.0, 53.0, 57.0}) {
    AddTone(b, 0.05, {.freq = Midi(n), .freqEnd = Midi(n - 1), .glide = 2.0, .wave = Wave::Saw, .amp = 0.12f,
                      .dur = 1.9, .attack = 0.3, .release = 0.3, .cutoff = 900, .detuneCents = 9});
  }
  Reverb(0.6f, 0.5f, 0.25f).Apply(b);
  return Finish(std::move(b), 0.8f);
}

Buffer ResultWinHuman(Rng& r) {
  Buffer b(kRate, 3.0);
  // The crowd on its feet: cheering, clapping and the winner's fanfare.
  AddCrowd(b, r, 0.05, 2.5, 16, true, 0.3f);
  AddApplause(b, r, 0.1, 2.6, 20, 0.35f);
  // The fanfare is mixed a little lower than in Win, 0.25 against 0.3, to leave space for the
  // crowd and the clapping, which go on for well over a second after it.
  Fanfare(b, r, 0, 0.25f);
  Reverb(0.6f, 0.5f, 0.2f).Apply(b);
  return Finish(std::move(b), 0.85f);
}

// --- Score cues -------------------------------------------------------------------------------

// Pitch of a score: up a major pentatonic scale from C4, one step per point.
double ScoreNote(int step) {
  static constexpr int kPentatonic[] = {0, 2, 4, 7, 9};
  // Callers ask for steps below zero when a low score has too few notes beneath it. Clamping makes
  // those repeat the lowest note; without it a negative remainder would index before the table.
  const int s = std::max(0, step);
  // Every five steps is an octave. Step 7 gives 60 + 12 + 4 = 76.
  return 60 + 12 * (s / 5) + kPentatonic[s % 5];
}

Buffer Points(Rng& r, int n) {
  // Higher scores climb higher and get more notes and more sparkle.
  const int tier = n <= 5 ? 1 : n <= 9 ? 2 : 3;
  const double seconds = 0.7 + 0.2 * tier;
  Buffer b(kRate, seconds);
  const int notes = tier + 1;
  for (int i = 0; i < notes; ++i) {
    const double at = 0.07 * i;
    // Counts back from the score in jumps of two steps, so the run always ends on the note for n.
    // For n = 10 the steps are 3, 5, 7 and 9, notes 67, 72, 76 and 81. For n = 1 they are -2 and
    // 0, and the clamp in ScoreNote makes both of them note 60.
    const double f = Midi(ScoreNote(n - 1 - (notes - 1 - i) * 2));
    const bool last = i == notes - 1;
    AddBell(b, at, {.freq = f, .ratio = 2.0, .index = 2.0, .indexTau = 0.06, .amp = last ? 0.45f : 0.3f,
                    .tau = last ? 0.35 : 0.12, .dur = seconds - at});
    AddTone(b, at, {.freq = f, .wave = Wave::Square, .amp = 0.08f, .dur = 0.05, .attack = 0.001, .tau = 0.03,
                    .release = 0.02, .cutoff = 3000});
  }
  // The moment the final note starts, 0.21 s with four notes. Chord, coins and high bell are all
  // timed from it, so they crown the climb and do not cover it.
  const double top = 0.07 * (notes - 1);
  const double root = ScoreNote(n - 1);
  if (tier >= 2) {
    // A major triad standing an octave below the final note: for note 81 it is 69, 73 and 76.
    // Keeping it underneath leaves the melody on top.
    for (double k : {-12.0, -8.0, -5.0}) {
      AddTone(b, top, {.freq = Midi(root + k), .wave = Wave::Triangle, .amp = 0.12f, .dur = 0.3, .attack = 0.005,
                       .tau = 0.2, .release = 0.15});
    }
  }
  if (tier >= 3) {
    // Halving the frequency takes an octave off again, so the coins climb in whole tones from one
    // octave above the final note. After note 81 they run from 1760 to 3136 Hz.
    for (int i = 0; i < 6; ++i) CoinPing(b, r, top + 0.05 + 0.04 * i, Midi(root + 24 + 2 * i) * 0.5, 0.12f);
    AddBell(b, top, {.freq = Midi(root + 12), .ratio = 3.0, .index = 1.0, .indexTau = 0.1, .amp = 0.2f, .tau = 0.4,
                     .dur = seconds - top});
  }
  Reverb(0.4f, 0.4f, 0.18f).Apply(b);
  return Finish(std::move(b), 0.75f);
}

Buffer PointsNoPoints(Rng& r, int n) {
  // The same climb on soft wood, without the chord or sparkle: heard, but not counted.
  const int tier = n <= 5 ? 1 : n <= 9 ? 2 : 3;
  const double seconds = 0.6 + 0.1 * tier;
  Buffer b(kRate, seconds);
  const int notes = tier + 1;
  for (int i = 0; i < notes; ++i) {
    Marimba(b, r, 0.08 * i, Midi(ScoreNote(n - 1 - (notes - 1 - i) * 2)), 0.5f);
  }
  // One last, quieter note a fourth below the top, after a gap of 0.12 s where the climb used
  // 0.08. Falling back like this is what tells the player that the score did not count. For n = 10
  // it is note 76 at 0.36 s.
  Marimba(b, r, 0.08 * notes + 0.04, Midi(ScoreNote(n - 1) - 5), 0.3f);
  Reverb(0.3f, 0.5f, 0.12f).Apply(b);
  return Finish(std::move(b), 0.6f);
}

// --- The range ------------------------------------------------------------------------------

Buffer RangeGunFire(Rng& r) {
  // Kept apart from Ak47Shoot by shorter, brighter layers: the blast lasts 0.12 s instead of 0.2
  // and starts at 9000 Hz, and there is one echo instead of two. Echo, reverb and clipping run in
  // the same order, for the same reasons.
  Buffer b(kRate, 1.1);
  // A carbine on an open range: a short, sharp crack, a tight blast and one far echo.
  AddNoise(b, r, 0, {.dur = 0.004, .amp = 1.0f, .attack = 0.0001, .tau = 0.002, .filter = Type::HighPass,
                     .freq = 3500, .release = 0.002});
  AddNoise(b, r, 0.0005, {.dur = 0.12, .amp = 1.2f, .attack = 0.0004, .tau = 0.022, .filter = Type::LowPass,
                          .freq = 9000, .freqEnd = 700, .q = 0.9, .release = 0.03});
  AddTone(b, 0, {.freq = 210, .freqEnd = 60, .glide = 0.05, .amp = 0.8f, .dur = 0.14, .attack = 0.0006,
                 .tau = 0.045, .release = 0.03});
  AddEcho(b, 0.32, 0.16f, 2400);
  Reverb(0.35f, 0.6f, 0.12f).Apply(b);
  b.SoftClip(1.6f);
  return Finish(std::move(b), 0.95f);
}

Buffer RangeLoadBullet(Rng& r) {
  // The pull takes 0.09 s with falling pitch, the return only 0.05 s with rising pitch, because a
  // spring is faster than a hand. The clack and the low tone at 0.22 s are one impact and must
  // move together.
  Buffer b(kRate, 0.55);
  // The charging handle pulled back and let go: a slide, a spring and the bolt slamming home.
  Slide(b, r, 0.0, 0.09, 0.35f, 3200, 2100);
  Clack(b, r, 0.1, 0.7f, 1.15);
  Slide(b, r, 0.16, 0.05, 0.25f, 2100, 3600);
  Clack(b, r, 0.22, 1.0f, 0.92);
  AddTone(b, 0.22, {.freq = 230, .freqEnd = 170, .amp = 0.45f, .dur = 0.04, .attack = 0.0005, .tau = 0.02,
                    .release = 0.015});
  return Finish(std::move(b), 0.85f);
}

Buffer RangeToAim(Rng& r) {
  // The chirp starts 30 ms after the click, close enough to seem caused by it, yet late enough not
  // to be masked.
  Buffer b(kRate, 0.35);
  // The sight's dot switched on: a small detent click and a faint electronic chirp.
  Clack(b, r, 0.0, 0.5f, 2.1);
  AddTone(b, 0.03, {.freq = 2600, .freqEnd = 3400, .glide = 0.05, .amp = 0.18f, .dur = 0.08, .attack = 0.004,
                    .tau = 0.04, .release = 0.03});
  return Finish(std::move(b), 0.6f);
}

Buffer RangeBreathe(Rng& r) {
  Buffer b(kRate, 1.7);
  // One slow breath taken and held as the rifle comes up.
  AddNoise(b, r, 0.02, {.dur = 0.9, .amp = 0.45f, .attack = 0.55, .filter = Type::BandPass, .freq = 950,
                        .freqEnd = 1350, .q = 1.1, .stages = 2, .release = 0.25});
  AddNoise(b, r, 1.0, {.dur = 0.45, .amp = 0.22f, .attack = 0.1, .tau = 0.25, .filter = Type::LowPass, .freq = 520,
                       .stages = 2, .release = 0.15});
  // This clip plays once, so unlike Breath it goes through Finish. The offset has to go first:
  // taking it out after the fades would lift the silent ends away from zero and cause a click.
  b.RemoveDc();
  return Finish(std::move(b), 0.5f);
}

Buffer RangeHitPaper(Rng& r) {
  Buffer b(kRate, 0.5);
  // A ring target of card on a board: the snap of the card and the board's dull knock.
  AddNoise(b, r, 0, {.dur = 0.006, .amp = 0.9f, .attack = 0.0002, .tau = 0.003, .filter = Type::BandPass,
                     .freq = 5200, .q = 0.8, .release = 0.003});
  const Mode board[] = {{260, 1.f, 0.04}, {610, 0.5f, 0.025}, {1340, 0.25f, 0.012}};
  AddModes(b, r, 0.001, board, 0.7f, 1.0, 0.2f);
  // The delayed copy at 0.21 s stands in for the open range. No reverb is used, which keeps the
  // card's snap dry.
  AddEcho(b, 0.21, 0.12f, 1500);
  return Finish(std::move(b), 0.8f);
}

Buffer RangeHitSteel(Rng& r) {
  Buffer b(kRate, 1.4);
  // A steel plate on a chain: a bright ping that swings and fades.
  const Mode plate[] = {{910, 1.f, 0.5}, {1460, 0.55f, 0.32}, {2380, 0.35f, 0.2}, {3310, 0.2f, 0.12}};
  AddModes(b, r, 0, plate, 0.55f, 1.0, 0.3f);
  for (int i = 0; i < 3; ++i) {
    // Slightly sharp copies of the 910 Hz partial, at about 914, 917 and 921 Hz, join while the
    // original is still ringing. The small differences beat at roughly 4, 7 and 11 Hz, heard as
    // the plate wobbling on its chain. Their levels fall as 0.3, 0.15 and 0.1.
    const Mode swing[] = {{910 * (1.0 + 0.004 * (i + 1)), 0.3f / float(i + 1), 0.25}};
    AddModes(b, r, 0.18 + 0.2 * i, swing, 0.3f, 1.0, 0.f);
  }
  Reverb(0.4f, 0.45f, 0.14f).Apply(b);
  return Finish(std::move(b), 0.85f);
}

Buffer RangeGlass(Rng& r) {
  Buffer b(kRate, 1.0);
  // An empty bottle bursting and its shards raining down.
  static constexpr Mode kNeck[] = {{1380, 0.7f, 0.05}, {3120, 0.5f, 0.035}, {5600, 0.3f, 0.02}};
  AddModes(b, r, 0, kNeck, 0.7f, 1.0, 0.5f);
  AddNoise(b, r, 0.001, {.dur = 0.09, .amp = 0.7f, .attack = 0.0008, .tau = 0.03, .filter = Type::HighPass,
                         .freq = 3800, .release = 0.02});
  for (int i = 0; i < 30; ++i) {
    // Shards are spread evenly over 0.6 s, a steadier rain than the front-loaded one in Beer.
    const double t = 0.01 + r.Unit() * 0.6;
    // With the latest start at 0.61 s the fade factor is still about 0.27. It would reach zero
    // near 0.83 s, so a longer rain needs a smaller slope.
    const float amp = static_cast<float>(0.3 * (1.0 - t * 1.2) * r.Range(0.3, 1.0));
    const Mode shard[] = {{r.Range(3500, 10500), 1.f, r.Range(0.01, 0.05)}};
    AddModes(b, r, t, shard, amp, 1.0, 0.05f);
  }
  Reverb(0.35f, 0.4f, 0.12f).Apply(b);
  return Finish(std::move(b), 0.85f);
}

Buffer RangeComplete(Rng& r) {
  Buffer b(kRate, 1.8);
  // The range's bell: three rising strikes and a held chord.
  const double notes[] = {67, 71, 74};
  // Each bell is shortened by its own delay, so all three stop at 1.6 s. The chord then enters at
  // 0.36 s, the next beat after the strikes, on the same G major notes in a lower register.
  for (int i = 0; i < 3; ++i)
    AddBell(b, 0.12 * i, {.freq = Midi(notes[i]), .ratio = 2.0, .index = 1.8, .indexTau = 0.08, .amp = 0.35f,
                          .tau = 0.35, .dur = 1.6 - 0.12 * i});
  for (double n : {55.0, 59.0, 62.0, 67.0})
    AddTone(b, 0.36, {.freq = Midi(n), .wave = Wave::Triangle, .amp = 0.12f, .dur = 1.0, .attack = 0.02, .tau = 0.6,
                      .release = 0.3});
  Reverb(0.5f, 0.5f, 0.2f).Apply(b);
  return Finish(std::move(b), 0.8f);
}

Buffer RangeLose(Rng& r) {
  Buffer b(kRate, 1.6);
  // Two falling notes on soft wood and a low hum: out of time or out of bullets.
  Marimba(b, r, 0, Midi(64), 0.6f);
  Marimba(b, r, 0.22, Midi(60), 0.6f);
  AddTone(b, 0.44, {.freq = Midi(52), .freqEnd = Midi(50), .wave = Wave::Triangle, .amp = 0.25f, .dur = 0.8,
                    .attack = 0.02, .tau = 0.5, .release = 0.3, .cutoff = 900});
  Reverb(0.45f, 0.5f, 0.18f).Apply(b);
  return Finish(std::move(b), 0.75f);
}

using Recipe = std::function<Buffer(Rng&)>;

// Built once, on the first call, and kept until the program ends, so the returned reference stays
// valid. The transparent comparison std::less<> lets MakeEffect search with a string_view without
// building a string.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes = [] {
    std::map<std::string, Recipe, std::less<>> m = {
        {"Sound_Button", Button},
        {"Sound_AK47Shoot", Ak47Shoot},
        {"Sound_Breath", Breath},
        {"Sound_ToggleOn", ToggleOn},
        {"Sound_MissShoot", MissShoot},
        {"Sound_LoadWeapon", LoadWeapon},
        {"Sound_AimWeapon", AimWeapon},
        {"Sound_WomanDie", WomanDie},
        {"Sound_WomanClap1", [](Rng& r) { return WomanClap(r, 1); }},
        {"Sound_WomanClap2", [](Rng& r) { return WomanClap(r, 2); }},
        {"Sound_WomanClap3", [](Rng& r) { return WomanClap(r, 3); }},
        {"Sound_Boom", Boom},
        {"Sound_Beer", Beer},
        {"Sound_Cancell", Cancell},
        {"Sound_Lose", Lose},
        {"Sound_Win", Win},
        {"SoundResult_Lose_Human", ResultLoseHuman},
        {"SoundResult_Win_Human", ResultWinHuman},
        {"Sound_BuyItem", BuyItem},
        {"Sound_Coin", Coin},
        {"Sound_Buy_Failed", BuyFailed},
        {"Sound_Use_Bullet", UseBullet},
        {"Sound_Use_Scope", UseScope},
        {"Sound_Use_Weapon", UseWeapon},
        {"Sound_Search", Search},
        {"Sound_SearchDown", SearchDown},
        {"Sound_MedalTake", MedalTake},
        {"Sound_PVPStart", PvpStart},
        {"Sound_Set1", [](Rng& r) { return SetBell(r, 1); }},
        {"Sound_Set2", [](Rng& r) { return SetBell(r, 2); }},
        {"Sound_Set3", [](Rng& r) { return SetBell(r, 3); }},
        {"Sound_SettleRoundScore", SettleRoundScore},
        {"Sound_LuckDraw", LuckDraw},
        {"Sound_LuckDrawResult", LuckDrawResult},
        {"Sound_GetCoin", GetCoin},
        {"Sound_Hit_Iron1", [](Rng& r) { return HitIron(r, 380, 1.0, 1.6); }},
        {"Sound_Hit_Iron2", [](Rng& r) { return HitIron(r, 640, 0.55, 1.0); }},
        {"Sound_Hit_Wood1", [](Rng& r) { return HitWood(r, 1.0, 1.0, 0.5); }},
        {"Sound_Hit_Wood2", [](Rng& r) { return HitWood(r, 1.7, 0.7, 0.35); }},
        {"Sound_Hit_Plate", HitPlate},
        {"Sound_WrongAction", WrongAction},
        {"Range_GunFire", RangeGunFire},
        {"Range_LoadBullet", RangeLoadBullet},
        {"Range_ToAim", RangeToAim},
        {"Range_Breathe", RangeBreathe},
        {"Range_HitPaper", RangeHitPaper},
        {"Range_HitSteel", RangeHitSteel},
        {"Range_Glass", RangeGlass},
        {"Range_Complete", RangeComplete},
        {"Range_Lose", RangeLose},
    };
    // Both ends of the range are included, and every score gets a counted and an uncounted clip.
    // The lambdas copy n because the loop variable is gone by the time they run. emplace leaves an
    // existing entry alone, so a generated name equal to one listed above would silently keep the
    // listed recipe.
    for (int n = kPointsClipMin; n <= kPointsClipMax; ++n) {
      m.emplace(PointsClipName(n), [n](Rng& r) { return Points(r, n); });
      m.emplace(NoPointsClipName(n), [n](Rng& r) { return PointsNoPoints(r, n); });
    }
    return m;
  }();
  return recipes;
}

}  // namespace

// An unknown name gives an empty result and builds no generator. A known one starts from a fresh
// generator made from the name alone, so a clip does not depend on which others were made before
// it or in what order.
std::optional<Buffer> MakeEffect(std::string_view name) {
  const auto& recipes = Recipes();
  const auto it = recipes.find(name);
  if (it == recipes.end()) return std::nullopt;
  Rng rng = Rng::ForName(name);
  return it->second(rng);
}

// Has to agree with the recipes: these two create their buffer with the loop flag and skip Finish.
// A new looping clip needs both of those and its name here. Unknown names simply give false.
bool IsLoopedEffect(std::string_view name) { return name == "Sound_Breath" || name == "Sound_Search"; }

}  // namespace soundgen
