/*
 * Shows and hides the groups around the lobby's menus as the lobby's signals arrive. The three
 * classes share no state and do not call each other: each connects to LobbyClient in its OnCreate
 * and settles its own visibility. A reset brings back the backdrop and hides the rest until the
 * next sign-in.
 */
#include "battle_server/screens/lobby_canvases.h"

namespace craterwind::battle_server {

void LobbyCanvases::OnCreate() {
  auto& lobby = Service<LobbyClient>();
  lobby.reset.Connect(this, &LobbyCanvases::Reset);
  lobby.signedIn.Connect(this, [this](const std::string&) { joinCreateRoomCanvas->Show(); });
  lobby.signInFailed.Connect(this, [this](const std::string&) { joinCreateRoomCanvas->Hide(); });
  lobby.roomStatus.Connect(this, &LobbyCanvases::ShowStatus);
}

void LobbyCanvases::Reset() {
  lobbyCamera->Show();
  joinCreateRoomCanvas->Hide();
}

void LobbyCanvases::ShowStatus(const RoomStatus& status) {
  // Only a successful start hides the backdrop, and any other success brings it back. A failure
  // changes nothing, so a refused start leaves it in view.
  if (status.success) lobbyCamera->Show(status.type != RoomProcessingTypes::Start);
}

void UserActionsCanvas::OnCreate() {
  auto& lobby = Service<LobbyClient>();
  lobby.reset.Connect(this, [this] { Hide(); });
  lobby.signInFailed.Connect(this, [this](const std::string&) { Hide(); });
  lobby.signedIn.Connect(this, [this](const std::string& username) {
    signedInText->SetText("Signed in as " + username);
    Show();
  });
}

void RoomActionsCanvas::OnCreate() {
  leaveButton->clicked.Connect(this, &RoomActionsCanvas::OnClick_Leave);
  auto& lobby = Service<LobbyClient>();
  lobby.reset.Connect(this, [this] { Hide(); });
  lobby.roomStatus.Connect(this, &RoomActionsCanvas::ShowCurrentRoom);
}

void RoomActionsCanvas::ShowCurrentRoom(const RoomStatus& status) {
  // A start does not change which room the player is in, so the line stays as it was.
  if (status.type == RoomProcessingTypes::Start) return;
  currentRoomText->SetText("Currently in " + status.roomName);
  Show(status.InRoom() && status.success);
}

void RoomActionsCanvas::OnClick_Leave() {
  // Hidden before the request goes out, so the button cannot be clicked twice.
  Hide();
  Service<LobbyClient>().LeaveRoom();
}

}  // namespace craterwind::battle_server
