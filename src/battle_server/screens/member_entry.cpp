/*
 * Fills the rows of the member list and keeps their ready marks up to date. A click only sends the
 * wanted mark; the row changes when the lobby's OnMemberSetReady signal brings the answer. That
 * signal reaches every row, and each ignores marks of other members.
 */
#include "battle_server/screens/member_entry.h"

#include "battle_server/client_instance.h"
#include "battle_server/lobby_client.h"
#include "battle_server/player_settings.h"

namespace craterwind::battle_server {

void MemberEntry::FirstInitialize(const Member& member, bool started) {
  MemberId = member;
  startedIcon->Show(started);
  name->SetText(member->Settings().GetUsername());
}

void ReadyMemberEntry::OnCreate() {
  readyButton->clicked.Connect(this, [this] { SetLocalReady(!ready); });
  Service<LobbyClient>().OnMemberSetReady.Connect(this, &ReadyMemberEntry::ShowMark);
}

void ReadyMemberEntry::FirstInitialize(const Member& member, bool started) {
  MemberEntry::FirstInitialize(member, started);
  const auto& lobby = Service<LobbyClient>();
  const RoomDetails& room = *lobby.CurrentRoom();
  // The local player counts as ready without a click when they are the host or the battle has
  // started.
  const bool readyUnasked = IsLocal() && (room.IsStarted || room.IsRoomHost(member));
  readyButton->Show(IsLocal() && !readyUnasked);
  readyIcon->Show(readyUnasked);
  // Every change of the room rebuilds the rows, and marks are not sent again for that.
  ShowMark(member, lobby.IsReady(member));
  // Must follow ShowMark, which on the local row clears the waiting flag that this request sets.
  if (readyUnasked) SetLocalReady(true);
}

bool ReadyMemberEntry::IsLocal() const { return MemberId == Service<LobbyClient>().LocalPlayer(); }

void ReadyMemberEntry::SetLocalReady(bool wanted) {
  if (awaitingReadyResponse) return;
  awaitingReadyResponse = true;
  Service<LobbyClient>().SetReady(wanted);
}

void ReadyMemberEntry::ShowMark(const Member& member, bool marked) {
  if (member != MemberId) return;
  // On other players' rows the icon tells the mark; on the local row the button's style does.
  if (!IsLocal()) return readyIcon->Show(marked);
  awaitingReadyResponse = false;
  ready = marked;
  readyButton->SetStyle(ready ? "confirm" : "wooden");
}

}  // namespace craterwind::battle_server
