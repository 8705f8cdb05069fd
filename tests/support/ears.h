// Listens in on what a runtime plays, by the sound's name, for as long as it lives.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/audio.h"
#include "engine/device/recipe.h"
#include "engine/scene/assets.h"
#include "engine/scene/runtime.h"

namespace craterwind::test {

class Ears : private Speaker {
 public:
  explicit Ears(Runtime& runtime) : runtime(runtime) { runtime.Service<Audio>().SetSpeaker(this); }
  ~Ears() override { runtime.Service<Audio>().SetSpeaker(nullptr); }
  Ears(const Ears&) = delete;
  Ears& operator=(const Ears&) = delete;

  // How often it was played since the last Forget.
  long Heard(std::string_view sound) const {
    const Recipe* recipe = &runtime.GetAssets().Table<Recipe>("sounds/" + std::string(sound));
    return std::ranges::count(played, recipe);
  }
  void Forget() { played.clear(); }

 private:
  void Play(const Recipe& sound, float /*volume*/, const Tracked* /*source*/) override {
    played.push_back(&sound);
  }
  void Stop(const Tracked& /*source*/) override {}
  void SetMusic(const Recipe* /*music*/, float /*volume*/) override {}

  Runtime& runtime;
  std::vector<const Recipe*> played;
};

}  // namespace craterwind::test
