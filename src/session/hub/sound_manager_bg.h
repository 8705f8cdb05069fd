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
    constexpr std::array ClipBg{"music/town", "music/lobby", "music/war"};
    auto& audio = Service<Audio>();
    audio.StopMusic();
    audio.PlayMusic(At(ClipBg, static_cast<int>(bgId)));
  }

 private:
  void OnCreate() override { PlaySound(MenuMusic::Town); }
};

}  // namespace craterwind::session
