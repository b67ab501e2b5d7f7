#pragma once
// Building blocks every clip is made of: tones, shaped noise, struck modes, bells, plucked strings,
// sung vowels, claps and drums. Each adds itself into a buffer at a time given in seconds.

#include <span>

#include "tools/soundgen/Biquad.h"

namespace soundgen {

class Buffer;
class Rng;

namespace synth {

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

/// A pitched note. The envelope rises over `attack`, falls towards `sustain` with time constant `tau`
/// (no fall when tau is 0) while the gate `dur` is open, then dies away with time constant `release`.
struct Tone {
  double freq = 440;
  double freqEnd = 0;  ///< 0: no glide
  double glide = 0;    ///< seconds to reach freqEnd (exponential); 0: over the gate
  Wave wave = Wave::Sine;
  float amp = 0.5f;
  double dur = 0.2;
  double attack = 0.002;
  double tau = 0;
  float sustain = 0.f;
  double release = 0.01;
  double vibratoHz = 0;
  double vibratoDepth = 0;  ///< semitones
  double cutoff = 0;        ///< low-pass in Hz, 0: none
  double cutoffEnd = 0;     ///< 0: fixed cutoff
  double q = 0.707;
  double detuneCents = 0;  ///< a second, detuned oscillator for width; 0: none
};
void AddTone(Buffer& out, double at, const Tone& tone);

/// Filtered noise with an attack, an exponential fall (tau 0: flat) and a short release at the end.
struct Noise {
  double dur = 0.2;
  float amp = 0.5f;
  double attack = 0.001;
  double tau = 0;
  Biquad::Type filter = Biquad::Type::LowPass;
  double freq = 4000;
  double freqEnd = 0;  ///< 0: fixed
  double q = 0.707;
  int stages = 1;  ///< filters in series, for steeper slopes
  double release = 0.01;
};
void AddNoise(Buffer& out, Rng& rng, double at, const Noise& noise);

/// One resonance of a struck object.
struct Mode {
  double freq;
  float amp;
  double tau;
};
/// A struck object: decaying sines, each mode's frequency scaled by pitch, plus a tick of noise.
void AddModes(Buffer& out, Rng& rng, double at, std::span<const Mode> modes, float gain, double pitch = 1.0,
              float tick = 0.3f);

/// Two-operator FM bell: bright at the strike, purer as the index decays.
struct Bell {
  double freq = 880;
  double ratio = 3.5;
  double index = 3;
  double indexTau = 0.15;
  float amp = 0.4f;
  double tau = 0.5;
  double attack = 0.001;
  double dur = 2;  ///< rendered length
};
void AddBell(Buffer& out, double at, const Bell& bell);

/// Plucked string (Karplus-Strong); brightness in [0, 1].
void AddPluck(Buffer& out, Rng& rng, double at, double freq, double dur, float amp, float brightness);

/// Formant frequencies of a vowel.
struct Vowel {
  double f1, f2, f3;
};
inline constexpr Vowel kVowelA{800, 1150, 2900};
inline constexpr Vowel kVowelE{400, 2000, 2600};
inline constexpr Vowel kVowelI{300, 2300, 3000};
inline constexpr Vowel kVowelO{450, 800, 2830};
inline constexpr Vowel kVowelU{325, 700, 2530};
inline constexpr Vowel kVowelAw{570, 840, 2410};
inline constexpr Vowel kVowelAe{660, 1700, 2400};

/// A sung or shouted vowel: a buzzing source at f0 through three formant filters.
struct Voice {
  double dur = 1;
  double f0 = 220;
  double f0End = 0;  ///< 0: steady
  Vowel from = kVowelA;
  Vowel to = kVowelA;
  float amp = 0.3f;
  double attack = 0.05;
  double release = 0.15;
  double vibratoHz = 5;
  double vibratoDepth = 0.3;  ///< semitones
  float breath = 0.15f;       ///< aspiration noise mixed into the source
  double formantScale = 1.0;  ///< >1 for women's and children's voices
  double jitter = 0.02;       ///< random pitch wander, as a fraction of f0
};
void AddVoice(Buffer& out, Rng& rng, double at, const Voice& voice);

/// One hand clap centred near `centre` Hz.
void AddClap(Buffer& out, Rng& rng, double at, float amp, double centre = 1400);

/// A crowd clapping: `people` clappers over `dur`, swelling in and thinning out.
void AddApplause(Buffer& out, Rng& rng, double at, double dur, int people, float amp);

/// A crowd's shout: a cheer that rises, or a disappointed "aww" that falls.
void AddCrowd(Buffer& out, Rng& rng, double at, double dur, int voices, bool cheer, float amp);

/// Drum kit pieces.
void AddKick(Buffer& out, double at, float amp);
void AddSnare(Buffer& out, Rng& rng, double at, float amp);
void AddHat(Buffer& out, Rng& rng, double at, float amp, bool open = false);
void AddCrash(Buffer& out, Rng& rng, double at, float amp, double dur = 1.5);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);

}  // namespace synth
}  // namespace soundgen
