// A sound as plain data: the tones that a file under assets/sounds/ describes.
#pragma once

#include <vector>

#include "engine/core/geometry.h"

namespace craterwind::inline engine {

struct Element;

enum class Wave { Sine, Triangle, Square, Saw, Noise, Pluck, Bell };

// Times are seconds and pitches hertz.
struct Tone {
  Wave wave = Wave::Sine;
  float at = 0;
  float length = 0.2f;
  float from = 440;
  float to = 440;
  float attack = 0.005f;
  float volume = 1;
  Vec2 lowpass;  // the cut-off at its start and its end; zero for none
  Vec2 vibrato;  // swings a second, and depth as a share of the pitch
  // A note of a tune is held for its length and then rings out; a lone tone dies away within it.
  bool held = false;
};

struct Recipe {
  explicit Recipe(const Element& sound);

  std::vector<Tone> tones;
  float length = 0;  // with a tune's last rest, and without what rings on
  float volume = 1;
  float echoDelay = 0;
  float echoFeedback = 0;
  bool loop = false;
};

}  // namespace craterwind::inline engine
