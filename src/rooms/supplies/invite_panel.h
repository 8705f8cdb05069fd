// The lists of friends and guild mates from which a player invites others into a room.
#pragma once

#include <deque>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "session/player_records.h"

namespace craterwind::rooms {

using session::CListData;
using session::ProposalData;

// One row.
class InviteList : public Behaviour {
 public:
  void LoadStart(const CListData& player);
  // The backend turned the invitation down: the player may try again.
  void Refused() { InviteBtn->SetInteractable(true); }
  Signal<> invited;

 private:
  void OnCreate() override;
  void Invite();
  void CheckProfile();

  Bound<ui::Button> InviteBtn{this, "InviteBtn"};
  Bound<ui::Button> profileBtn{this, "profileBtn"};
  std::string cid;
};

class InvitePanel : public Behaviour {
 private:
  void OnCreate() override;
  InviteList& AddRow(ui::Widget& list, const CListData& player);
  void AddRows(ui::Widget& list, const std::vector<CListData>& players, const std::string& except);
  // Each invitation is answered by a notice, in the order sent: green once sent, red if refused.
  void Answered();
  void OpenInvite();
  void OpenClanInvite();
  void CloseInvite() { Hide(); }
  void ShowTab(bool friends);
  Routine ListFriends();
  Routine PartnerList();
  Routine AmaList();
  Routine ClanList();

  Bound<Object> arenaLobby{this, "arenaLobby"};
  Bound<Object> dungeonLobby{this, "dungeonLobby"};
  Bound<ui::Toggle> friendsTab{this, "friendsTab"};
  Bound<ui::Toggle> guildTab{this, "guildTab"};
  Bound<ui::Widget> MyListPos{this, "MyListPos"};
  Bound<ui::Widget> ClanPos{this, "ClanPos"};
  Bound<Object> nobody{this, "nobody"};
  RoutineHandle request;
  struct Sent {
    Ref<InviteList> row;  // empty once the list is drawn again
    int connection = 0;   // of the link, which loses its answers when it drops
  };
  std::deque<Sent> waiting;
};

}  // namespace craterwind::rooms
