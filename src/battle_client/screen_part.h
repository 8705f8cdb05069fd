// The base of the behaviours that together make up the battle screen.
#pragma once

#include <string_view>

#include "battle_client/game_manager_rt.h"
#include "engine/device/audio.h"

namespace craterwind::battle_client {

class ScreenPart : public Behaviour {
 protected:
  void Play(std::string_view sound, float volume = 1) const {
    Service<Audio>().Play(sound, volume);
  }

  Bound<GameManagerRT> screen{this, "GameManager"};
};

}  // namespace craterwind::battle_client
