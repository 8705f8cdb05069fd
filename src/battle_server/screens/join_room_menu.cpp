/*
 * Lists the rooms that can be joined and sends the join request, with a password panel in between
 * where one is needed. The lobby's roomsUpdated signal adds, refreshes or removes one row for each
 * room it names, and leaves the other rows alone. A click on a row joins an open room at once, or
 * stores the room's name and opens the panel, whose button sends the request. The room status that
 * follows hides the list once the player is in a room.
 */
#include "battle_server/screens/join_room_menu.h"

#include <algorithm>

namespace craterwind::battle_server {

void RoomEntry::Initialize(const RoomDetails& shown) {
  room = shown;
  roomNameText->SetText(room.Name);
  playerCountText->SetText(fmt::format("{} / {}", room.MemberCount(), room.MaxPlayers));
  passwordedImage->Show(room.IsPassworded);
}

void JoinRoomMenu::OnCreate() {
  joinButton->clicked.Connect(this, &JoinRoomMenu::OnClick_JoinPassword);
  cancelButton->clicked.Connect(this, [this] { passwordCanvas->Hide(); });
  auto& lobby = Service<LobbyClient>();
  lobby.reset.Connect(this, &JoinRoomMenu::Reset);
  lobby.roomStatus.Connect(this, &JoinRoomMenu::ShowStatus);
  lobby.roomsUpdated.Connect(this, &JoinRoomMenu::UpdateRooms);
}

void JoinRoomMenu::Reset() {
  awaitingPasswordResponse = false;
  Show();
  passwordCanvas->Hide();
  roomsContent->Clear();
  roomEntries.clear();
  noRoomsText->Show();
}

void JoinRoomMenu::ShowStatus(const RoomStatus& status) {
  if (status.type == RoomProcessingTypes::Start) return;
  awaitingPasswordResponse = false;
  Show(!status.InRoom());
  // Outside a room the panel stays as it is, so a wrong password can be corrected and sent again.
  if (status.InRoom()) passwordCanvas->Hide();
}

void JoinRoomMenu::UpdateRooms(const std::vector<RoomDetails>& rooms) {
  for (const RoomDetails& room : rooms) UpdateRow(room);
  noRoomsText->Show(roomEntries.empty());
}

void JoinRoomMenu::UpdateRow(const RoomDetails& room) {
  // Rooms are matched by Name alone. A known room that is still listed is refreshed in place, and
  // one no longer listed loses its row.
  const auto row = std::ranges::find_if(
      roomEntries, [&](const Ref<RoomEntry>& entry) { return entry->Room().Name == room.Name; });
  if (row == roomEntries.end()) {
    // A server holds no more, so one that lists more is not to be believed row after row.
    if (!IsListed(room) || roomEntries.size() >= mostRooms) return;
    auto& entry = roomsContent->Append<RoomEntry>("battle_server/room_entry");
    entry.Initialize(room);
    // The handler asks the row for its room at the time of the click, so it uses the details of
    // the latest refresh.
    entry.GetObject().Get<ui::Button>().clicked.Connect(this,
                                                        [this, &entry] { JoinRoom(entry.Room()); });
    roomEntries.emplace_back(entry);
  } else if (IsListed(room)) {
    (*row)->Initialize(room);
  } else {
    (*row)->GetObject().Destroy();
    // Comes after Destroy, because erasing invalidates `row`.
    roomEntries.erase(row);
  }
}

void JoinRoomMenu::JoinRoom(const RoomDetails& room) {
  if (!room.IsPassworded) return Auto_JoinPassword(room.Name, "");
  // A copy, since the row may be refreshed or destroyed while the panel is open.
  cachedRoomName = room.Name;
  passwordText->SetText("");
  passwordCanvas->Show();
  passwordText->Focus();
}

void JoinRoomMenu::OnClick_JoinPassword() {
  if (awaitingPasswordResponse) return;
  std::string password = passwordText->GetText();
  SanitizeInputString(password);
  if (password.empty()) return messages->ShowMistake("A password is required to join this room.");
  // Set only once a request is sure to go out; an empty password returns earlier and must leave
  // the button usable.
  awaitingPasswordResponse = true;
  Service<LobbyClient>().JoinRoom(cachedRoomName, password);
}

void JoinRoomMenu::Auto_JoinPassword(const std::string& roomName, const std::string& password) {
  cachedRoomName = roomName;
  Service<LobbyClient>().JoinRoom(roomName, password);
}

}  // namespace craterwind::battle_server
