/*
 * Shows the members of the player's current room and sends the start and kick requests. The
 * lobby's signals drive it: a room status shows or hides the menu, and an update that names the
 * current room rebuilds all its rows. Nothing is kept here about the room itself, which is read
 * from LobbyClient each time. Start and kick each have a timer that blocks a second request while
 * it runs.
 */
#include "battle_server/screens/current_room_menu.h"

#include <algorithm>

#include "battle_server/screens/member_entry.h"
#include "engine/scene/element.h"

namespace craterwind::battle_server {
namespace {

constexpr float patienceSeconds = 3;

}  // namespace

void CurrentRoomMenu::Read(Attributes& xml) { memberEntryTemplate = xml.Get("memberEntry"); }

void CurrentRoomMenu::OnCreate() {
  auto& lobby = Service<LobbyClient>();
  startButton->clicked.Connect(this, &CurrentRoomMenu::OnClick_StartGame);
  forceStartButton->clicked.Connect(this, &CurrentRoomMenu::StartGameForce);
  lobby.reset.Connect(this, [this] { ProcessRoomStatus({}); });
  lobby.roomStatus.Connect(this, &CurrentRoomMenu::ProcessRoomStatus);
  lobby.roomsUpdated.Connect(this, &CurrentRoomMenu::UpdateRoom);
  lobby.kickSucceeded.Connect(this, [this] { awaitingKickResponse.Stop(); });
}

void CurrentRoomMenu::ProcessRoomStatus(const RoomStatus& status) {
  // Ends the waits still running, so that a late "Kick failed." does not appear after the player
  // has changed rooms.
  StopRoutines();
  Show(status.InRoom());
  if (!status.InRoom()) membersContent->Clear();
  UpdateStartButton();
}

void CurrentRoomMenu::UpdateRoom(const std::vector<RoomDetails>& rooms) {
  const RoomDetails* room = Service<LobbyClient>().CurrentRoom();
  // `rooms` serves only to tell whether the current room is concerned; the rows are built from the
  // lobby's own entry.
  if (room != nullptr && std::ranges::count(rooms, room->Name, &RoomDetails::Name) > 0) {
    CreateMemberEntries(*room);
  }
}

void CurrentRoomMenu::CreateMemberEntries(const RoomDetails& room) {
  membersContent->Clear();
  UpdateStartButton();
  const Member& me = Service<LobbyClient>().LocalPlayer();
  for (const Member& member : room.MemberIds) {
    // A player who has gone leaves an empty reference, which has no name to show.
    if (!member) continue;
    auto& entry = membersContent->Append<MemberEntry>(memberEntryTemplate);
    entry.FirstInitialize(member, Contains(room.StartedMembers, member));
    entry.kickButton->Show(room.IsRoomHost(me) && member != me && !room.IsStarted);
    // `member` is captured by value, because the click comes long after the loop and the list may
    // have changed by then.
    entry.kickButton->clicked.Connect(this, [this, member] { KickMember(member); });
  }
}

void CurrentRoomMenu::UpdateStartButton() {
  const auto& lobby = Service<LobbyClient>();
  startButton->SetInteractable(CanUseStartButton(lobby.CurrentRoom(), lobby.LocalPlayer()));
}

void CurrentRoomMenu::OnClick_StartGame() {
  // A room update can enable the button again during the wait, so disabling it is not enough to
  // stop a second click.
  if (awaitingStartResponse.Running()) return;
  auto& lobby = Service<LobbyClient>();
  if (const Refusal refusal = lobby.CanStartRoom()) return messages->ShowMistake(*refusal);
  startButton->SetInteractable(false);
  // Decides afresh instead of simply enabling, since the player's right to start may have changed
  // within these seconds.
  awaitingStartResponse = After(patienceSeconds, [this] { UpdateStartButton(); });
  lobby.StartGame();
}

void CurrentRoomMenu::StartGameForce() {
  Log().Info("StartGameForce");
  Service<LobbyClient>().StartGame();
}

void CurrentRoomMenu::KickMember(const Member& member) {
  if (awaitingKickResponse.Running() || !member) return;
  if (const Refusal refusal = Service<LobbyClient>().KickMember(member)) {
    return messages->ShowRefusal(*refusal);
  }
  // Silence counts as failure: only kickSucceeded or a room status stops this timer before it
  // speaks.
  awaitingKickResponse = After(patienceSeconds, [this] { messages->ShowRefusal("Kick failed."); });
}

}  // namespace craterwind::battle_server
