/*
 * Composes each track in code. MakeMusic looks the name up in the recipe table, seeds a generator
 * from that name and runs the recipe, which mixes its parts into the buffer of its own Song. Note
 * positions are counted in beats and pass through Song::Seconds, while attack, decay and release
 * times are given directly in seconds. The parts of a recipe share one generator, so adding or
 * removing a random draw changes the values that later parts get. Master has to be the last step,
 * because it finishes the sound and moves the buffer out of the Song.
 */
#include "tools/soundgen/Music.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Rng.h"
#include "tools/soundgen/Synth.h"

namespace soundgen {

namespace {

using namespace synth;
using Type = Biquad::Type;

// Song creates its buffer at this rate and AddLoopTexture converts sample indexes to seconds with
// it, so both must keep using the same value.
constexpr int kRate = kMusicSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// A note of a part: start and length in beats, MIDI pitch.
struct Note {
  double beat;
  double length;
  // Twelve steps make an octave, so adding 12 doubles the frequency; 69 is the A at 440 Hz.
  double pitch;
};

/// A loop of whole bars; every part is written into one wrapping buffer.
struct Song {
  // The length follows from the tempo: 8 bars of 4 beats at 120 bpm are 32 beats, or 16 s. The
  // initialisers read the parameters, not the members of the same name, so `out` does not depend
  // on the order of the fields.
  Song(double bpm, int bars, int beatsPerBar = 4)
      : bpm(bpm), bars(bars), beatsPerBar(beatsPerBar), out(kRate, bars * beatsPerBar * 60.0 / bpm, true) {}
  // Accepts fractions of a beat and does not wrap: at 120 bpm, beat 2.5 gives 1.25 s.
  double Seconds(double beat) const { return beat * 60.0 / bpm; }
  int Beats() const { return bars * beatsPerBar; }

  double bpm;
  int bars;
  int beatsPerBar;
  Buffer out;
};

/// Builds a melody from consecutive (length, pitch) pairs; a pitch of 0 is a rest.
std::vector<Note> Phrase(std::initializer_list<std::pair<double, double>> steps, double startBeat = 0) {
  std::vector<Note> notes;
  double beat = startBeat;
  for (const auto& [length, pitch] : steps) {
    // A rest stores no note but still moves the beat on, so callers never see a pitch of 0. In
    // Lobby's fifth bar, which starts at beat 16, the 84 falls on beat 18, the rest on 19.5 and
    // the next note on 20. Nothing checks the sum of the lengths, so one wrong length shifts every
    // note after it.
    if (pitch > 0) notes.push_back({beat, length, pitch});
    beat += length;
  }
  return notes;
}

/// Adds a steady texture (wind, waves) rendered longer than the loop and folded back with a crossfade,
/// so that it runs through the loop point without a seam. `level(t)` should repeat with the loop.
void AddLoopTexture(Song& song, Rng& rng, Type type, double q, const std::function<double(double)>& freq,
                    const std::function<double(double)>& level) {
  const std::size_t n = song.out.size();
  // Half a second, 11025 samples, is rendered past the end of the loop to serve as the material
  // for the crossfade. The loop itself must not be empty, since its length is the divisor in `i %
  // n`.
  const std::size_t fold = static_cast<std::size_t>(0.5 * kRate);
  std::vector<float> tmp(n + fold);
  Biquad filter;
  for (std::size_t i = 0; i < tmp.size(); ++i) {
    // Time starts again at 0 in the extra half second, so the tail gets the same filter frequency
    // and level as the opening it is blended with. The noise and the filter's state simply run on.
    const double t = static_cast<double>(i % n) / kRate;
    // The filter is retuned every 32 samples, about 1.5 ms, which spares computing coefficients
    // for each sample. Index 0 is included, so the filter is set before it first processes
    // anything.
    if ((i % 32) == 0) filter.Set(type, kRate, freq(t), q);
    tmp[i] = filter.Process(rng.Bipolar()) * static_cast<float>(level(t));
  }
  auto& s = song.out.samples();
  for (std::size_t i = 0; i < n; ++i) {
    if (i < fold) {
      // At i = 0 the weight is 0 and only tmp[n] is heard, the sample that directly follows the
      // loop's last one, tmp[n - 1]. The weight then climbs until, at `fold`, the texture is
      // purely its own start, so neither end of the fade has a jump.
      const float w = static_cast<float>(i) / static_cast<float>(fold);
      s[i] += tmp[i] * w + tmp[i + n] * (1.f - w);
    } else {
      s[i] += tmp[i];
    }
  }
}

// Finishes a track. Reverb comes first so that its tail is also centred, clipped and levelled;
// Normalize comes last so that no later step changes the level it sets. The Song's buffer is moved
// out and must not be used afterwards, so a recipe reads the loop's duration before calling this.
Buffer Master(Song& song, float room, float wet) {
  Reverb(room, 0.5f, wet).Apply(song.out);
  song.out.RemoveDc();
  song.out.SoftClip(1.2f);
  song.out.Normalize(0.8f);
  return std::move(song.out);
}

// --- Lobby: bright and bouncy pop, C major, I-V-vi-IV ---------------------------------------------

Buffer Lobby(Rng& r) {
  Song song(120, 8);
  const double roots[] = {48, 43, 45, 41, 48, 43, 41, 43};  // C G Am F C G F G
  // The voicings are inversions that keep each voice near its last note: from C to G, 60 drops to
  // 59, 64 drops to 62 and 67 stays. There is one chord and one root for each bar, so a change to
  // the bar count needs both tables extended.
  const std::vector<std::vector<double>> chords = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                                                   {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 67}};
  for (int bar = 0; bar < song.bars; ++bar) {
    const double b0 = bar * 4.0;
    for (int beat = 0; beat < 4; ++beat) {
      const double at = b0 + beat;
      if (beat == 0 || beat == 2) AddKick(song.out, song.Seconds(at), 0.55f);
      if (beat == 1 || beat == 3) AddSnare(song.out, r, song.Seconds(at), 0.3f);
      AddHat(song.out, r, song.Seconds(at), 0.12f);
      AddHat(song.out, r, song.Seconds(at + 0.5), 0.18f, bar == 7 && beat == 3);
    }
    // The extra kick makes the drums a two-bar pattern, which needs an even number of bars to
    // carry on correctly over the loop point.
    if (bar % 2 == 1) AddKick(song.out, song.Seconds(b0 + 2.5), 0.45f);
    // Bass: eighths on the root, jumping the octave on the off-beats.
    for (int e = 0; e < 8; ++e) {
      // In the first bar this alternates 48, 60, 48, 60. Each note lasts 0.42 of a beat, 0.21 s,
      // and the next starts after 0.25 s, so the repeated eighths stay separate.
      const double pitch = roots[bar] + ((e % 2) ? 12 : 0);
      AddTone(song.out, song.Seconds(b0 + e * 0.5),
              {.freq = Midi(pitch), .wave = Wave::Saw, .amp = 0.2f, .dur = song.Seconds(0.42), .attack = 0.004,
               .tau = 0.15, .sustain = 0.5f, .release = 0.03, .cutoff = 700, .q = 1.2});
    }
    // Chord stabs on the off-beats.
    for (int beat = 0; beat < 4; ++beat) {
      for (double n : chords[static_cast<std::size_t>(bar)]) {
        AddTone(song.out, song.Seconds(b0 + beat + 0.5),
                {.freq = Midi(n), .wave = Wave::Square, .amp = 0.06f, .dur = song.Seconds(0.3), .attack = 0.003,
                 .tau = 0.08, .sustain = 0.2f, .release = 0.04, .cutoff = 2200});
      }
    }
  }
  // Each row adds up to four beats, one bar, and the eight rows fill the 32 beats of the loop. An
  // edit has to keep each row's sum, or the tune drifts off the chords.
  std::vector<Note> melody = Phrase({
      {0.5, 76}, {0.5, 79}, {1, 84}, {0.5, 83}, {0.5, 79}, {1, 76},   // C
      {0.5, 74}, {0.5, 79}, {1, 83}, {0.5, 81}, {0.5, 79}, {1, 74},   // G
      {0.5, 72}, {0.5, 76}, {1, 81}, {0.5, 79}, {0.5, 76}, {1, 72},   // Am
      {0.5, 69}, {0.5, 72}, {1, 77}, {0.5, 76}, {0.5, 74}, {1, 72},   // F
      {1, 79}, {0.5, 76}, {0.5, 79}, {1.5, 84}, {0.5, 0},             // C
      {0.5, 83}, {0.5, 81}, {0.5, 79}, {0.5, 74}, {2, 79},            // G
      {0.5, 77}, {0.5, 76}, {0.5, 72}, {0.5, 69}, {1, 72}, {1, 77},   // F
      {1, 74}, {0.5, 79}, {0.5, 77}, {1, 74}, {1, 71},                // G
  });
  // Sounding for 90% of its length, a one-beat note lasts 0.45 s of its 0.5 s, which leaves a
  // small gap before the next.
  for (const Note& n : melody) {
    AddTone(song.out, song.Seconds(n.beat),
            {.freq = Midi(n.pitch), .wave = Wave::Pulse, .amp = 0.26f, .dur = song.Seconds(n.length * 0.9),
             .attack = 0.006, .tau = 0.3, .sustain = 0.6f, .release = 0.06, .vibratoHz = 5.5, .vibratoDepth = 0.12,
             .cutoff = 3200, .detuneCents = 6});
  }
  return Master(song, 0.4f, 0.18f);
}

// --- Forest: calm folk in G, plucked guitar, wooden flute and birds --------------------------------

Buffer Forest(Rng& r) {
  Song song(100, 8);
  // G Em C D G Em C/D G; two chords share bar 7.
  const std::vector<std::vector<double>> arps = {
      {43, 50, 55, 59, 62, 59, 55, 50}, {40, 47, 52, 55, 59, 55, 52, 47}, {36, 43, 48, 52, 55, 52, 48, 43},
      {38, 45, 50, 54, 57, 54, 50, 45}, {43, 50, 55, 59, 62, 59, 55, 50}, {40, 47, 52, 55, 59, 55, 52, 47},
      {36, 43, 48, 52, 38, 45, 50, 54}, {43, 50, 55, 59, 62, 67, 62, 55}};
  for (int bar = 0; bar < song.bars; ++bar) {
    for (int e = 0; e < 8; ++e) {
      const double pitch = arps[static_cast<std::size_t>(bar)][static_cast<std::size_t>(e)];
      // The plucks are raised an octave above the table, while the bass below takes the table's
      // first entry as it stands: in the first bar the guitar starts on 55 over a bass of 43.
      AddPluck(song.out, r, song.Seconds(bar * 4.0 + e * 0.5), Midi(pitch + 12), 1.4, 0.22f, 0.5f);
    }
    const double root = arps[static_cast<std::size_t>(bar)][0];
    AddTone(song.out, song.Seconds(bar * 4.0),
            {.freq = Midi(root), .wave = Wave::Triangle, .amp = 0.18f, .dur = song.Seconds(bar == 6 ? 1.9 : 3.8),
             .attack = 0.02, .tau = 0.8, .sustain = 0.4f, .release = 0.2});
    // The seventh bar changes chord halfway. Its first bass note was cut to 1.9 beats above, so it
    // ends before this one brings in the root of the second chord, 38, on the third beat.
    if (bar == 6) {
      AddTone(song.out, song.Seconds(bar * 4.0 + 2),
              {.freq = Midi(38), .wave = Wave::Triangle, .amp = 0.18f, .dur = song.Seconds(1.9), .attack = 0.02,
               .tau = 0.8, .sustain = 0.4f, .release = 0.2});
    }
    // A shaker keeps a soft pulse.
    for (int e = 0; e < 8; ++e) AddHat(song.out, r, song.Seconds(bar * 4.0 + e * 0.5), (e % 2) ? 0.05f : 0.025f);
  }
  std::vector<Note> flute = Phrase({
      {1.5, 74}, {0.5, 71}, {1, 74}, {1, 76},   // G
      {1.5, 79}, {0.5, 76}, {2, 74},            // Em
      {1, 76}, {1, 79}, {1, 76}, {0.5, 74}, {0.5, 71},  // C
      {1.5, 69}, {0.5, 71}, {2, 74},            // D
      {1, 79}, {0.5, 81}, {0.5, 79}, {1, 76}, {1, 74},  // G
      {1.5, 76}, {0.5, 79}, {2, 71},            // Em
      {1, 76}, {1, 74}, {1, 69}, {1, 71},       // C D
      {3, 67}, {1, 0},                          // G
  });
  // Each flute note is three layers with the same start and length: the tone itself, a faint
  // triangle an octave higher, and a breath of noise. The noise band is centred on twice the
  // note's frequency, which is the same octave as the triangle.
  for (const Note& n : flute) {
    const double at = song.Seconds(n.beat);
    const double dur = song.Seconds(n.length * 0.95);
    AddTone(song.out, at, {.freq = Midi(n.pitch), .amp = 0.26f, .dur = dur, .attack = 0.06, .tau = 1.5,
                           .sustain = 0.7f, .release = 0.12, .vibratoHz = 5, .vibratoDepth = 0.2});
    AddTone(song.out, at, {.freq = Midi(n.pitch + 12), .wave = Wave::Triangle, .amp = 0.03f, .dur = dur,
                           .attack = 0.08, .release = 0.1});
    AddNoise(song.out, r, at, {.dur = dur, .amp = 0.02f, .attack = 0.05, .tau = 0.3, .filter = Type::BandPass,
                               .freq = Midi(n.pitch) * 2, .q = 3, .release = 0.1});
  }
  // Birds answering from the trees.
  for (int i = 0; i < 7; ++i) {
    // Each call starts anywhere in the loop and repeats two to four times, 0.09 s apart. The base
    // frequency is drawn once for the call and the upward glide for each chirp, so the chirps vary
    // but sound like one bird. A late call runs up to 0.27 s past the end and relies on the buffer
    // to wrap.
    const double at = r.Range(0, song.out.duration());
    const double f = r.Range(2800, 4200);
    const int chirps = r.Int(2, 4);
    for (int c = 0; c < chirps; ++c) {
      AddTone(song.out, at + c * 0.09, {.freq = f, .freqEnd = f * r.Range(1.2, 1.5), .glide = 0.05, .amp = 0.04f,
                                        .dur = 0.05, .attack = 0.005, .release = 0.01});
    }
  }
  return Master(song, 0.6f, 0.22f);
}

// --- Water: flowing D major sevenths, electric piano, drops and waves ------------------------------

Buffer Water(Rng& r) {
  Song song(110, 8);
  const double roots[] = {38, 35, 43, 45, 38, 35, 43, 45};  // Dmaj7 Bm7 Gmaj7 A
  // The last chord has 67 where the fourth has 69; that added seventh pulls the ear back to the D
  // chord at the top of the loop.
  const std::vector<std::vector<double>> chords = {{62, 66, 69, 73}, {59, 62, 66, 69}, {59, 62, 66, 67},
                                                   {57, 61, 64, 69}, {62, 66, 69, 73}, {59, 62, 66, 69},
                                                   {59, 62, 66, 67}, {57, 61, 64, 67}};
  for (int bar = 0; bar < song.bars; ++bar) {
    const double b0 = bar * 4.0;
    const auto& chord = chords[static_cast<std::size_t>(bar)];
    // The hits are at most 1.5 beats apart, about 0.82 s, but each rings for 1.6 s, so the chords
    // overlap and flow into each other.
    for (double hit : {0.0, 1.5, 3.0}) {
      for (double n : chord) {
        AddBell(song.out, song.Seconds(b0 + hit), {.freq = Midi(n), .ratio = 1.0, .index = 1.2, .indexTau = 0.3,
                                                   .amp = 0.07f, .tau = 0.9, .attack = 0.004, .dur = 1.6});
      }
    }
    // Drops: a rippling arpeggio high above.
    for (int s = 0; s < 16; ++s) {
      // Stepping by 3 through four notes visits each once per beat, in the order 0, 3, 2, 1, and
      // every second beat goes up another octave. In the first bar this gives 74, 85, 81, 78 and
      // then 86, 97, 93, 90.
      const double n = chord[static_cast<std::size_t>((s * 3) % 4)] + 12 + ((s / 4) % 2 ? 12 : 0);
      AddTone(song.out, song.Seconds(b0 + s * 0.25),
              {.freq = Midi(n), .amp = 0.05f, .dur = 0.08, .attack = 0.002, .tau = 0.06, .release = 0.08});
    }
    const double root = roots[bar];
    for (double beat : {0.0, 1.5, 2.5}) {
      // The lengths fit the uneven rhythm: the first note ends at beat 1.4 and the second at 2.4,
      // each just before the next one begins.
      AddTone(song.out, song.Seconds(b0 + beat),
              {.freq = Midi(root), .wave = Wave::Triangle, .amp = 0.22f, .dur = song.Seconds(beat == 0 ? 1.4 : 0.9),
               .attack = 0.01, .tau = 0.5, .sustain = 0.5f, .release = 0.1, .cutoff = 600});
    }
    AddKick(song.out, song.Seconds(b0), 0.35f);
    AddKick(song.out, song.Seconds(b0 + 2.5), 0.25f);
    for (int e = 0; e < 8; ++e) AddHat(song.out, r, song.Seconds(b0 + e * 0.5 + 0.25), 0.03f);
  }
  std::vector<Note> melody = Phrase({
      {1, 78}, {1, 81}, {2, 76},                 // Dmaj7
      {1, 74}, {1, 78}, {2, 71},                 // Bm7
      {0.5, 71}, {0.5, 74}, {1, 78}, {1, 76}, {1, 74},  // Gmaj7
      {3, 76}, {1, 0},                           // A
      {1, 81}, {1, 78}, {1, 83}, {1, 81},        // Dmaj7
      {1.5, 78}, {0.5, 76}, {2, 74},             // Bm7
      {1, 71}, {1, 74}, {1, 76}, {1, 78},        // Gmaj7
      {2, 76}, {2, 73},                          // A
  });
  for (const Note& n : melody) {
    AddBell(song.out, song.Seconds(n.beat), {.freq = Midi(n.pitch), .ratio = 4.0, .index = 0.6, .indexTau = 0.2,
                                             .amp = 0.2f, .tau = 0.7, .attack = 0.003,
                                             .dur = song.Seconds(n.length) + 0.6});
  }
  // Bubbles rising.
  for (int i = 0; i < 14; ++i) {
    // The frequency is drawn beforehand because both the start and the end of the glide depend on
    // it: a bubble at 400 Hz rises to 1000 Hz.
    const double f = r.Range(300, 700);
    AddTone(song.out, r.Range(0, song.out.duration()),
            {.freq = f, .freqEnd = f * 2.5, .amp = 0.05f, .dur = 0.03, .attack = 0.003, .tau = 0.02, .release = 0.01});
  }
  // Waves washing in and out, twice per loop.
  const double loopSeconds = song.out.duration();
  // Both curves run through exactly two cycles in a loop, so they end where they began; a
  // fractional count would leave a jump at the loop point. The cutoff moves between 200 and 800 Hz
  // and the level between 0.01 and 0.05, both peaking together.
  AddLoopTexture(
      song, r, Type::LowPass, 0.7, [&](double t) { return 500 + 300 * std::sin(kTwoPi * 2 * t / loopSeconds); },
      [&](double t) { return 0.05 * (0.6 + 0.4 * std::sin(kTwoPi * 2 * t / loopSeconds)); });
  return Master(song, 0.7f, 0.28f);
}

// --- Capitol: a stately march in B flat, brass over drums -----------------------------------------

Buffer Captol(Rng& r) {
  Song song(112, 8);
  const double roots[] = {46, 41, 43, 39, 46, 41, 39, 46};  // Bb F Gm Eb Bb F Eb/F Bb
  const std::vector<std::vector<double>> chords = {{62, 65, 70}, {60, 65, 69}, {62, 67, 70}, {63, 67, 70},
                                                   {62, 65, 70}, {60, 65, 69}, {63, 67, 70}, {62, 65, 70}};
  for (int bar = 0; bar < song.bars; ++bar) {
    const double b0 = bar * 4.0;
    // Oom-pah: bass on one and three, brass chords on two and four.
    for (int beat = 0; beat < 4; ++beat) {
      double root = roots[bar];
      // The second half of the seventh bar moves to F. The bass changes here, and the chord is
      // replaced only on the fourth beat, because that is the only chord stroke in that half.
      if (bar == 6 && beat >= 2) root = 41;
      if (beat % 2 == 0) {
        // On the third beat the bass drops five semitones to the fifth of the chord: 46 goes to 41
        // in the first bar. The deeper tone added below stays on the root, an octave down, and
        // sags by 3% like a drum.
        AddTone(song.out, song.Seconds(b0 + beat),
                {.freq = Midi(root - (beat == 2 ? 5 : 0)), .wave = Wave::Saw, .amp = 0.2f, .dur = song.Seconds(0.7),
                 .attack = 0.01, .tau = 0.3, .sustain = 0.5f, .release = 0.06, .cutoff = 500, .q = 1.0});
        AddTone(song.out, song.Seconds(b0 + beat),
                {.freq = Midi(root - 12), .freqEnd = Midi(root - 12) * 0.97, .amp = 0.2f, .dur = 0.3,
                 .attack = 0.003, .tau = 0.15, .release = 0.05});
      } else {
        std::vector<double> chord = chords[static_cast<std::size_t>(bar)];
        if (bar == 6 && beat == 3) chord = {60, 65, 69};
        for (double n : chord) {
          AddTone(song.out, song.Seconds(b0 + beat),
                  {.freq = Midi(n), .wave = Wave::Saw, .amp = 0.07f, .dur = song.Seconds(0.5), .attack = 0.02,
                   .tau = 0.3, .sustain = 0.6f, .release = 0.06, .cutoff = 1800, .detuneCents = 10});
        }
      }
    }
    // Marching snare: a ruff into every second beat.
    for (int beat = 0; beat < 4; ++beat) {
      AddSnare(song.out, r, song.Seconds(b0 + beat), beat % 2 ? 0.3f : 0.15f);
      if (beat % 2 == 0) {
        // Two soft strokes, a quarter and an eighth of a beat ahead, lead into the accented second
        // and fourth beats, growing from 0.12 through 0.14 to 0.3.
        AddSnare(song.out, r, song.Seconds(b0 + beat + 0.75), 0.12f);
        AddSnare(song.out, r, song.Seconds(b0 + beat + 0.875), 0.14f);
      }
    }
    AddKick(song.out, song.Seconds(b0), 0.4f);
    AddKick(song.out, song.Seconds(b0 + 2), 0.3f);
  }
  AddCrash(song.out, r, 0, 0.12f, 2.0);
  std::vector<Note> trumpet = Phrase({
      {0.75, 65}, {0.25, 65}, {1, 70}, {1, 74}, {1, 77},   // Bb
      {1.5, 77}, {0.5, 75}, {1, 74}, {1, 72},              // F
      {0.75, 74}, {0.25, 74}, {1, 79}, {1, 77}, {1, 74},   // Gm
      {1.5, 75}, {0.5, 74}, {1, 72}, {1, 70},              // Eb
      {0.75, 65}, {0.25, 65}, {1, 70}, {1, 74}, {1, 77},   // Bb
      {1.5, 81}, {0.5, 79}, {1, 77}, {1, 72},              // F
      {1, 75}, {1, 79}, {1, 77}, {1, 69},                  // Eb F
      {3, 70}, {1, 0},                                     // Bb
  });
  // Holding 85% of the length keeps repeated notes apart, such as the two 65s that open the tune.
  // Only notes of 1.5 beats or more get vibrato; the short ones stay straight.
  for (const Note& n : trumpet) {
    AddTone(song.out, song.Seconds(n.beat),
            {.freq = Midi(n.pitch), .wave = Wave::Saw, .amp = 0.26f, .dur = song.Seconds(n.length * 0.85),
             .attack = 0.025, .tau = 0.5, .sustain = 0.7f, .release = 0.06, .vibratoHz = 5.5,
             .vibratoDepth = n.length >= 1.5 ? 0.15 : 0.0, .cutoff = 2600, .cutoffEnd = 1800, .q = 1.0,
             .detuneCents = 7});
  }
  return Master(song, 0.55f, 0.2f);
}

// --- Snow and ice: slow A minor, celesta, a cold pad and wind -------------------------------------

Buffer SnowIce(Rng& r) {
  Song song(90, 6);
  // Am F C G Dm E: the E leads back to the top of the loop.
  const std::vector<std::vector<double>> chords = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64},
                                                   {55, 59, 62}, {57, 62, 65}, {56, 59, 64}};
  const double roots[] = {45, 41, 48, 43, 38, 40};
  for (int bar = 0; bar < song.bars; ++bar) {
    const double b0 = bar * 4.0;
    const auto& chord = chords[static_cast<std::size_t>(bar)];
    for (double n : chord) {
      // The pad takes 0.8 s to swell and is held for 3.8 of the bar's 4 beats, about 2.53 s of
      // 2.67 s, so the chords change without a hard edge.
      AddTone(song.out, song.Seconds(b0),
              {.freq = Midi(n), .wave = Wave::Saw, .amp = 0.05f, .dur = song.Seconds(3.8), .attack = 0.8,
               .release = 0.5, .vibratoHz = 0.3, .vibratoDepth = 0.05, .cutoff = 1100, .detuneCents = 14});
    }
    AddTone(song.out, song.Seconds(b0), {.freq = Midi(roots[bar]), .amp = 0.14f, .dur = song.Seconds(3.8),
                                         .attack = 0.2, .release = 0.4});
    // Celesta: the chord rising and falling in eighths.
    const double arp[] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int e = 0; e < 8; ++e) {
      const int k = static_cast<int>(arp[e]);
      // The index picks a chord note by its remainder and an octave by its quotient, so five steps
      // come out of three notes. For the first chord the eighths are 69, 72, 76, 81, 84, 81, 76,
      // 72.
      const double n = chord[static_cast<std::size_t>(k % 3)] + 12 * (1 + k / 3);
      AddBell(song.out, song.Seconds(b0 + e * 0.5), {.freq = Midi(n), .ratio = 3.5, .index = 1.0, .indexTau = 0.1,
                                                     .amp = 0.07f, .tau = 0.5, .attack = 0.002, .dur = 1.5});
    }
  }
  std::vector<Note> melody = Phrase({
      {2, 76}, {1, 72}, {1, 69},               // Am
      {1.5, 77}, {0.5, 76}, {2, 72},           // F
      {2, 79}, {1, 76}, {1, 72},               // C
      {3, 74}, {1, 71},                        // G
      {1, 77}, {1, 76}, {1, 74}, {1, 69},      // Dm
      {2, 68}, {1, 71}, {1, 76},               // E
  });
  for (const Note& n : melody) {
    AddBell(song.out, song.Seconds(n.beat), {.freq = Midi(n.pitch), .ratio = 2.0, .index = 1.5, .indexTau = 0.15,
                                             .amp = 0.24f, .tau = 0.9, .attack = 0.002,
                                             .dur = song.Seconds(n.length) + 1.0});
  }
  // Ice glinting.
  for (int i = 0; i < 10; ++i) {
    AddBell(song.out, r.Range(0, song.out.duration()),
            {.freq = r.Range(3000, 5500), .ratio = 1.41, .index = 0.8, .indexTau = 0.05, .amp = 0.025f, .tau = 0.3,
             .dur = 1.0});
  }
  const double loopSeconds = song.out.duration();
  // The wind's band makes three sweeps, from 300 to 1100 Hz, while its level makes two, from 0.024
  // to 0.12, so loudness and colour drift apart. Both counts are whole, and the fixed phase offset
  // does not disturb the repeat.
  AddLoopTexture(
      song, r, Type::BandPass, 2.0, [&](double t) { return 700 + 400 * std::sin(kTwoPi * 3 * t / loopSeconds); },
      [&](double t) { return 0.12 * (0.6 + 0.4 * std::sin(kTwoPi * 2 * t / loopSeconds + 1.0)); });
  return Master(song, 0.8f, 0.3f);
}

using Recipe = std::function<Buffer(Rng&)>;

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. `std::less<>` lets a string_view be looked up without making a string. Keys are
// case-sensitive and must match exactly.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes = {
      {"Music_LOBBY", Lobby}, {"Music_forest", Forest}, {"Music_Water", Water},
      {"Music_captol", Captol}, {"Music_SnowIce", SnowIce},
  };
  return recipes;
}

}  // namespace

std::optional<Buffer> MakeMusic(std::string_view name) {
  const auto& recipes = Recipes();
  const auto it = recipes.find(name);
  if (it == recipes.end()) return std::nullopt;
  // A fresh generator for each call means a track's random numbers depend on its name alone, not
  // on which tracks were made before it.
  Rng rng = Rng::ForName(name);
  return it->second(rng);
}

}  // namespace soundgen
