#include "engine/device/synthesiser.h"

#include <array>
#include <numbers>
#include <span>

#include "engine/core/random.h"

namespace craterwind::inline engine {
namespace {

constexpr float turn = 2 * std::numbers::pi_v<float>;
constexpr float secondsPerSample = 1.0f / sampleRate;
constexpr float shortestAttack = 0.002f;  // a sharper edge is heard as a click
constexpr float quietestEcho = 0.002f;
// Pitch, filter and overtones are worked out once for this many samples.
constexpr std::size_t block = 32;

// A struck voice is a few sines that fade, the higher ones faster.
struct Overtone {
  float ratio;
  float level;
  float fade;  // by a factor of e, this often a second
};
using Overtones = std::array<Overtone, 4>;
constexpr Overtones pluck{{{1, 0.62f, 3.2f}, {2, 0.26f, 6}, {3, 0.14f, 10}, {4, 0.08f, 17}}};
constexpr Overtones bell{
    {{1, 0.66f, 2.2f}, {2, 0.16f, 3.5f}, {3.01f, 0.12f, 6}, {5.4f, 0.08f, 14}}};

std::size_t Samples(float seconds) {
  return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

bool Struck(Wave wave) { return wave == Wave::Pluck || wave == Wave::Bell; }

float RingOut(const Tone& tone) {
  if (!tone.held) return 0;
  return tone.wave == Wave::Bell ? 0.7f : tone.wave == Wave::Pluck ? 0.2f : 0.08f;
}

// Of a phase in [0, 1). Good to a thousandth, and many times faster than std::sin.
float Sine(float phase) {
  const float x = 1 - 2 * phase;
  const float parabola = 4 * x * (1 - std::abs(x));
  return parabola * (0.775f + 0.225f * std::abs(parabola));
}

// A ramp whose jump is rounded over two samples; a sharp one folds back as a harsh whistle.
float Saw(float phase, float step) {
  const float ramp = 2 * phase - 1;
  const auto squared = [](float x) { return x * x; };
  if (phase < step) return ramp + squared(1 - phase / step);
  if (phase > 1 - step) return ramp - squared(1 - (1 - phase) / step);
  return ramp;
}

float Wrapped(float phase) { return phase - static_cast<float>(static_cast<int>(phase)); }

// Glides evenly in pitch, which is unevenly in hertz.
float Glide(float from, float to, float progress) {
  return from == to ? from : from * std::pow(to / from, Clamp01(progress));
}

float Envelope(const Tone& tone, float time) {
  const float attack = std::min(std::max(tone.attack, shortestAttack), tone.length * 0.9f);
  const float rise = Clamp01(time / attack);
  if (!tone.held) {
    const float left = Clamp01((tone.length - time) / (tone.length - attack));
    return rise * left * (Struck(tone.wave) ? 1 : left);
  }
  const float left = Clamp01(1 - (time - tone.length * 0.9f) / RingOut(tone));
  const float settling = Struck(tone.wave) ? 1 : 0.65f + 0.35f / (1 + 8 * time);
  return rise * left * left * settling;
}

// One tone while it sounds.
class Voice {
 public:
  Voice(const Tone& tone, std::uint64_t seed) : tone(tone), noise(seed) {}

  void AddTo(std::span<float> out) {
    for (std::size_t index = 0; index < out.size(); ++index) {
      const float time = static_cast<float>(index) * secondsPerSample;
      if (index % block == 0) Retune(time);
      out[index] += Filtered(Next()) * Envelope(tone, time) * tone.volume;
    }
  }

 private:
  const Overtones& Timbre() const { return tone.wave == Wave::Bell ? bell : pluck; }

  void Retune(float time) {
    const float progress = time / tone.length;
    const float swing = 1 + tone.vibrato.y * std::sin(turn * tone.vibrato.x * time);
    step = std::clamp(Glide(tone.from, tone.to, progress) * swing * secondsPerSample, 0.0f, 0.49f);
    if (tone.lowpass.x > 0) {
      const float cutOff = Glide(tone.lowpass.x, tone.lowpass.y, progress);
      smoothing = 1 - std::exp(-turn * 1.5f * cutOff * secondsPerSample);
      // Filtering takes most of the power out of noise; a rumble should be as loud as a hiss.
      noiseLevel = std::min(0.8f / std::sqrt(smoothing), 6.0f);
    }
    if (!Struck(tone.wave)) return;
    for (std::size_t index = 0; index < levels.size(); ++index) {
      const Overtone& overtone = Timbre()[index];
      const bool audible = overtone.ratio * step < 0.5f;
      levels[index] = audible ? overtone.level * std::exp(-overtone.fade * time) : 0;
    }
  }

  float Next() {
    if (Struck(tone.wave)) return NextStruck();
    const float phase = phases[0] = Wrapped(phases[0] + step);
    switch (tone.wave) {
      case Wave::Triangle:
        return 4 * std::abs(Wrapped(phase + 0.75f) - 0.5f) - 1;
      case Wave::Square:
        return 0.5f * (Saw(Wrapped(phase + 0.5f), step) - Saw(phase, step));
      case Wave::Saw:
        return 0.6f * Saw(phase, step);
      case Wave::Noise:
        return noise.Float(-1, 1) * noiseLevel;
      default:
        return Sine(phase);
    }
  }

  float NextStruck() {
    float sum = 0;
    for (std::size_t index = 0; index < phases.size(); ++index) {
      phases[index] = Wrapped(phases[index] + step * Timbre()[index].ratio);
      sum += Sine(phases[index]) * levels[index];
    }
    return sum;
  }

  float Filtered(float sample) {
    poles[0] += smoothing * (sample - poles[0]);
    poles[1] += smoothing * (poles[0] - poles[1]);
    return poles[1];
  }

  const Tone& tone;
  Random noise;
  std::array<float, 4> phases{};
  std::array<float, 4> levels{};
  std::array<float, 2> poles{};
  float step = 0;  // turns a sample
  float smoothing = 1;
  float noiseLevel = 0.8f;
};

// Each repeat is duller than the last, as in a room.
void AddEcho(std::vector<float>& mix, float delay, float feedback) {
  const std::size_t gap = Samples(delay);
  if (gap == 0 || feedback <= quietestEcho) return;
  const float repeats = std::ceil(std::log(quietestEcho) / std::log(feedback));
  mix.resize(mix.size() + gap * static_cast<std::size_t>(repeats));
  float dulled = 0;
  for (std::size_t index = gap; index < mix.size(); ++index) {
    dulled += 0.35f * (mix[index - gap] - dulled);
    mix[index] += dulled * feedback;
  }
}

void FoldIntoLoop(std::vector<float>& mix, std::size_t length) {
  for (std::size_t index = length; index < mix.size(); ++index) mix[index % length] += mix[index];
  mix.resize(length);
}

// Leaves quiet samples alone and bends loud ones toward the limit, where cutting would crackle.
std::int16_t Limited(float sample) {
  constexpr float knee = 0.6f;
  const float over = std::abs(sample) - knee;
  if (over > 0) sample = std::copysign(knee + (1 - knee) * std::tanh(over / (1 - knee)), sample);
  return static_cast<std::int16_t>(sample * 32000);
}

}  // namespace

std::vector<std::int16_t> Synthesise(const Recipe& recipe) {
  std::vector<float> mix(Samples(recipe.length));
  std::uint64_t seed = 0;
  for (const Tone& tone : recipe.tones) {
    const std::size_t start = Samples(tone.at);
    const std::size_t count = Samples(tone.length + RingOut(tone));
    mix.resize(std::max(mix.size(), start + count));
    Voice(tone, ++seed).AddTo(std::span(mix).subspan(start, count));
  }
  AddEcho(mix, recipe.echoDelay, recipe.echoFeedback);
  if (recipe.loop) FoldIntoLoop(mix, std::max<std::size_t>(Samples(recipe.length), 1));

  std::vector<std::int16_t> samples;
  samples.reserve(mix.size());
  for (const float sample : mix) samples.push_back(Limited(sample * recipe.volume));
  return samples;
}

}  // namespace craterwind::inline engine
