// Clip synthesis: a few decaying partials and a little noise per clip. The noise comes from a
// fixed xorshift sequence, so every run makes the same samples.

#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::audio {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct Partial {
  double hz;
  double amplitude;
  double decay;  // seconds to fall to 1/e; 0: held
};

struct Note {
  double at;  // seconds into the clip
  std::vector<Partial> partials;
  double length = 0;  // seconds it sounds, then a short fade; 0: to the clip's end
};

struct Recipe {
  double seconds;
  double attack;   // seconds of the linear rise of each note
  double release;  // seconds of the linear fall at the clip's end
  std::vector<Note> notes;
  double noise = 0;                                   // amplitude of a noise burst at the start
  double noiseDecay = 0;                              // its seconds to 1/e
  double sweepFrom = 0, sweepTo = 0, sweepDecay = 0;  // a falling tone (Hz), for the pop
  double peak = 0.8;
};

// A brass-like note: a fundamental with its first harmonics, held and then let go.
Note horn(double at, double hz, double length, double level = 1) {
  return {at, {{hz, level, 0}, {2 * hz, 0.5 * level, 0}, {3 * hz, 0.3 * level, 0}, {4 * hz, 0.12 * level, 0}}, length};
}

// A plucked note: bright at first, dying away.
Note pluck(double at, double hz, double level) {
  return {at, {{hz, level, 0.35}, {2 * hz, 0.35 * level, 0.18}, {3 * hz, 0.12 * level, 0.1}}, 0.9};
}

// A soft held chord under the melody: sines, an octave apart, that swell in and out.
Note pad(double at, double hz, double length, double level) {
  return {at, {{hz, level, 0}, {2 * hz, 0.4 * level, 0}}, length};
}

// Eight seconds that loop: C, A minor, F and G, a bar each, a pad under a plucked arpeggio.
Recipe music() {
  Recipe r{8.0, 0.04, 0.04, {}, 0, 0, 0, 0, 0, 0.5};
  const double chords[4][3] = {
      {261.63, 329.63, 392.0}, {220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}, {196.0, 246.94, 293.66}};
  for (int bar = 0; bar < 4; ++bar) {
    const double t = 2.0 * bar;
    for (double hz : chords[bar]) r.notes.push_back(pad(t, hz / 2, 1.9, 0.22));
    for (int step = 0; step < 8; ++step) {
      const double hz = chords[bar][std::size_t(step % 3)] * (step >= 3 && step < 6 ? 2 : 1);
      r.notes.push_back(pluck(t + 0.25 * step, hz, step == 0 ? 0.5 : 0.32));
    }
  }
  return r;
}

Recipe recipe(Clip clip) {
  switch (clip) {
    case Clip::ClickHigh:  // a lighter touch, a little higher and drier than the click
      return {0.025, 0.0003, 0.003, {{0, {{3900, 1, 0.003}, {6400, 0.6, 0.004}}}}, 0.4, 0.001, 0, 0, 0, 0.9};
    case Clip::Knock:  // a hard hit: lower and fuller
      return {0.06, 0.0004, 0.006, {{0, {{1250, 1, 0.012}, {2150, 0.7, 0.008}, {3400, 0.35, 0.005}}}}, 0.6, 0.003, 0,
              0,    0,      0.9};
    case Clip::Rumble:  // many at once: a low tumble of noise and thumps, not a burst of clicks
      return {0.16, 0.004, 0.03, {{0, {{180, 0.6, 0.05}, {310, 0.4, 0.04}}}, {0.05, {{240, 0.5, 0.04}}}}, 0.25, 0.05, 0,
              0,    0,     0.8};
    case Clip::Fanfare:  // the winner: a rising triad and its octave, the last held
      return {1.7,
              0.01,
              0.15,
              {horn(0, 523.25, 0.18), horn(0.2, 659.25, 0.18), horn(0.4, 783.99, 0.18), horn(0.6, 1046.5, 0.9),
               horn(0.6, 659.25, 0.9, 0.5)},
              0,
              0,
              0,
              0,
              0,
              0.8};
    case Clip::Flourish:  // a podium place: two notes
      return {0.7, 0.01, 0.1, {horn(0, 659.25, 0.15, 0.8), horn(0.18, 783.99, 0.4, 0.8)}, 0, 0, 0, 0, 0, 0.7};
    case Clip::Music: return music();
    case Clip::Click:  // glass on glass: short, high, inharmonic
      return {0.03, 0.0003, 0.003, {{0, {{3100, 1, 0.004}, {5300, 0.7, 0.006}, {7900, 0.4, 0.003}}}}, 0.5, 0.0015, 0,
              0,    0,      0.9};
    case Clip::Chime:  // two bell notes, a fifth apart
      return {1.4,
              0.003,
              0.05,
              {{0, {{1046.5, 1, 0.45}, {2093, 0.4, 0.22}, {3139.5, 0.15, 0.15}, {4395, 0.08, 0.1}}},
               {0.12, {{1568, 1, 0.45}, {3136, 0.4, 0.22}, {4704, 0.15, 0.15}, {6586, 0.08, 0.1}}}},
              0,
              0,
              0,
              0,
              0,
              0.8};
    case Clip::Pop:  // a popper: a burst of noise over a falling thump
      return {0.18, 0.0005, 0.01, {}, 1, 0.025, 420, 110, 0.04, 0.9};
    case Clip::Button:  // a soft tick
      return {0.045, 0.001, 0.005, {{0, {{1800, 1, 0.01}, {900, 0.6, 0.015}}}}, 0, 0, 0, 0, 0, 0.7};
    case Clip::Beep: return {0.16, 0.005, 0.02, {{0, {{880, 1, 0}, {2640, 0.2, 0}}}}, 0, 0, 0, 0, 0, 0.6};
    case Clip::BeepLong:  // the go signal: an octave above the beeps, and longer
      return {0.7, 0.005, 0.04, {{0, {{1760, 1, 0}, {5280, 0.2, 0}}}}, 0, 0, 0, 0, 0, 0.6};
  }
  return {};
}

class Noise {
 public:
  double next() {  // in [-1, 1]
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / double(UINT32_MAX) * 2 - 1;
  }

 private:
  std::uint32_t state_ = 0x9e3779b9u;
};

double decayed(double t, double decay) { return decay > 0 ? std::exp(-t / decay) : 1.0; }

}  // namespace

std::size_t clipLength(Clip clip, int sampleRate) {
  return static_cast<std::size_t>(std::lround(recipe(clip).seconds * std::max(sampleRate, 1)));
}

std::vector<float> synthesise(Clip clip, int sampleRate) {
  const Recipe r = recipe(clip);
  const double rate = std::max(sampleRate, 1);
  const std::size_t n = clipLength(clip, sampleRate);
  std::vector<double> out(n, 0.0);
  Noise noise;
  double lowPassed = 0, sweepPhase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    double s = 0;
    for (const Note& note : r.notes) {
      const double u = t - note.at;
      if (u < 0) continue;
      const double rise = std::min(1.0, u / r.attack);
      constexpr double kFade = 0.05;
      const double fall = note.length > 0 ? std::clamp((note.length + kFade - u) / kFade, 0.0, 1.0) : 1.0;
      if (fall <= 0) continue;
      for (const Partial& p : note.partials)
        s += rise * fall * p.amplitude * decayed(u, p.decay) * std::sin(kTwoPi * p.hz * u);
    }
    if (r.noise > 0) {
      lowPassed += 0.35 * (noise.next() - lowPassed);  // takes the hiss off the burst
      s += r.noise * std::min(1.0, t / r.attack) * decayed(t, r.noiseDecay) * lowPassed;
    }
    if (r.sweepFrom > 0) {
      const double hz = r.sweepTo + (r.sweepFrom - r.sweepTo) * decayed(t, r.sweepDecay);
      sweepPhase += kTwoPi * hz / rate;
      s += std::min(1.0, t / r.attack) * decayed(t, r.sweepDecay * 2) * std::sin(sweepPhase);
    }
    const double left = r.seconds - t;
    out[i] = s * std::min(1.0, left / r.release);
  }
  double peak = 0;
  for (double s : out) peak = std::max(peak, std::fabs(s));
  const double gain = peak > 0 ? r.peak / peak : 0;
  std::vector<float> samples(n);
  for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<float>(out[i] * gain);
  return samples;
}

}  // namespace engine::audio
