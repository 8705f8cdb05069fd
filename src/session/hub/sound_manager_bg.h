// The background music of the menu.
#pragma once

#include <array>

#include "engine/device/audio.h"
#include "engine/scene/behaviour.h"

namespace craterwind::session {

enum class MenuMusic { Town, Mode, Guild };

class SoundManagerBg : public Behaviour {
 public:
  // From its start, even when it is playing already.
  void PlaySound(MenuMusic bgId) const {
    auto& audio = Service<Audio>();
    audio.StopMusic();
    audio.PlayMusic(At(ClipBg, static_cast<int>(bgId)));
  }
  // A screen that plays its own music gives the town's back as it goes, unless another screen
  // opened over it since and plays its own.
  void Closed(MenuMusic bgId) const {
    if (Service<Audio>().Music() == At(ClipBg, static_cast<int>(bgId))) PlaySound(MenuMusic::Town);
  }

 private:
  static constexpr std::array ClipBg{"music/town", "music/lobby", "music/war"};

  void OnCreate() override { PlaySound(MenuMusic::Town); }
};

}  // namespace craterwind::session
