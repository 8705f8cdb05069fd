/*
 * Turns the form's fields into a RoomDetails, checks it and sends it to the lobby, one request at
 * a time. Both the button and outside callers go through Auto_CreateRoom. The answer comes back
 * through the lobby's roomStatus signal, which ends the wait and hides the form while the player
 * is in a room.
 */
#include "battle_server/screens/create_room_menu.h"

#include <utility>

#include "engine/core/text.h"

namespace craterwind::battle_server {

void CreateRoomMenu::OnCreate() {
  std::vector<std::string> counts;
  for (int count = MINUMUM_PLAYERS; count < MAXIMUM_PLAYERS; ++count) {
    counts.push_back(std::to_string(count));
  }
  playerCount->SetOptions(std::move(counts));
  // Set takes an index. Entry i reads MINUMUM_PLAYERS + i, so this one picks "2".
  playerCount->Set(2 - MINUMUM_PLAYERS);

  createRoomButton->clicked.Connect(this, &CreateRoomMenu::OnClick_Create);
  auto& lobby = Service<LobbyClient>();
  lobby.reset.Connect(this, [this] { ShowStatus({}); });
  lobby.roomStatus.Connect(this, &CreateRoomMenu::ShowStatus);
}

void CreateRoomMenu::ShowStatus(const RoomStatus& status) {
  // A start answers no creation request, so it must not end the wait.
  if (status.type == RoomProcessingTypes::Start) return;
  awaitingCreateResponse = false;
  Show(!status.InRoom());
  if (status.type == RoomProcessingTypes::Create && status.success) passwordText->SetText("");
}

// The form offers no choice of battle: it is a plain arena fight on the first map.
void CreateRoomMenu::OnClick_Create() {
  Auto_CreateRoom(
      {.Name = nameText->GetText(),
       .FightMode = battle_protocol::GameMode::Arena,
       .ArenaId = 1,
       .MaxPlayers = ConvertPlayerCount(At(playerCount->Options(), playerCount->Value())),
       .LockOnStart = lockOnStart->IsOn(),
       .Password = passwordText->GetText()});
}

int CreateRoomMenu::ConvertPlayerCount(std::string_view countText) {
  return ParseInt(countText).value_or(0);
}

void CreateRoomMenu::Auto_CreateRoom(RoomDetails wanted) {
  if (awaitingCreateResponse) return;
  Refusal refusal = SanitizeRoomName(wanted.Name);
  if (!refusal) refusal = SanitizePlayerCount(wanted.MaxPlayers);
  if (refusal) return messages->ShowMistake(*refusal);
  // Set only after both checks: a refused form sends nothing, so no answer would come to clear the
  // flag.
  awaitingCreateResponse = true;
  SanitizeInputString(wanted.Password);
  Service<LobbyClient>().CreateRoom(wanted);
}

}  // namespace craterwind::battle_server
