// The base of the behaviours that together make up the battle screen.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "battle_client/game_manager_rt.h"
#include "engine/device/audio.h"

namespace craterwind::battle_client {

// Adds a fighter to a list of those that are here, once, and lets go of those that have gone: a
// battle server may spawn a fighter again and again.
inline void Enlist(std::vector<Ref<Object>>& fighters, Object& fighter) {
  std::erase_if(fighters, [](const Ref<Object>& one) { return !one; });
  if (std::ranges::find(fighters, Ref(fighter)) == fighters.end()) fighters.emplace_back(fighter);
}

class ScreenPart : public Behaviour {
 protected:
  void Play(std::string_view sound, float volume = 1) const {
    Service<Audio>().Play(sound, volume);
  }

  Bound<GameManagerRT> screen{this, "GameManager"};
};

}  // namespace craterwind::battle_client
