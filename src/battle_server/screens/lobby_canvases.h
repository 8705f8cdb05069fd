// The frame around the lobby's menus: which groups show, and who and where the player is.
#pragma once

#include <string>

#include "battle_server/lobby_client.h"
#include "engine/ui/button.h"

namespace craterwind::battle_server {

class LobbyCanvases : public Behaviour {
 private:
  void OnCreate() override;
  void Reset();
  void ShowStatus(const RoomStatus& status);

  // The backdrop, which gives way to the battle.
  Bound<Object> lobbyCamera{this, "lobbyCamera"};
  Bound<Object> joinCreateRoomCanvas{this, "joinCreateRoomCanvas"};
};

// The line that names the signed-in player.
class UserActionsCanvas : public Behaviour {
 private:
  void OnCreate() override;

  Bound<ui::Text> signedInText{this, "signedInText"};
};

// The line that names the current room, with its leave button.
class RoomActionsCanvas : public Behaviour {
 private:
  void OnCreate() override;
  void ShowCurrentRoom(const RoomStatus& status);
  void OnClick_Leave();

  Bound<ui::Text> currentRoomText{this, "currentRoomText"};
  Bound<ui::Button> leaveButton{this, "leaveRoomButton"};
};

}  // namespace craterwind::battle_server
