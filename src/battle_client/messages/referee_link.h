// A client's end of the referee: it passes each message to the battle screen.
#pragma once

#include "battle_client/game_manager_rt.h"
#include "battle_protocol/referee_port.h"

namespace craterwind::battle_client {

// <RefereeLink only="client"/>. It finds the screen as it starts, so the referee's two reminders
// to look for it need no handler.
class RefereeLink final : public net::NetworkBehaviour {
 private:
  void OnStartClient() override;
  void ListenForObjects();
  void ListenForOpening(const Ref<GameManagerRT>& screen);
  void ListenForPlay(const Ref<GameManagerRT>& screen);
  void ListenForEnding(const Ref<GameManagerRT>& screen);

  net::Endpoint<battle_protocol::referee::Port> port{this};
};

}  // namespace craterwind::battle_client
