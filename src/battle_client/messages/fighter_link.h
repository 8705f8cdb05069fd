// A client's end of a fighter's authority: it tells the scene who the fighter is, and passes what
// its owner is told to the battle screen.
#pragma once

#include <string_view>

#include "battle_client/game_manager_rt.h"

namespace craterwind::battle_client {

// <FighterLink only="client"/>, beside the fighter's view.
class FighterLink final : public net::NetworkBehaviour {
 private:
  void OnStartClient() override;
  void OnTick() override;
  void ListenForControls();
  void ListenForSkills();
  void ListenForWar();

  net::Endpoint<battle_protocol::motor::Port> port{this};
  Ref<GameManagerRT> gameManager;  // only on the player's own fighter
};

// The fighter of that character, or empty.
Ref<Object> FindPlayerFighter(const Runtime& runtime, std::string_view cid);

}  // namespace craterwind::battle_client
