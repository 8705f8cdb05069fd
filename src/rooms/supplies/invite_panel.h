// The lists of friends and guild mates from which a player invites others into a room.
#pragma once

#include <optional>

#include "engine/ui/button.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"
#include "session/player_records.h"

namespace craterwind::rooms {

using session::CListData;
using session::ProposalData;

// One row.
class InviteList : public Behaviour {
 public:
  void LoadStart(const CListData& player);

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
  void OpenInvite();
  void OpenClanInvite();
  void CloseInvite();
  void ShowTab(bool friends);
  // The list came (true) or will not: a list that it leaves empty offers to ask again.
  void Listed(ui::Widget& list, bool came);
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
  Bound<session::AskAgain> inviteAgain{this, "inviteAgain"};
  Bound<session::RequestLock> InviteBlock{this, "InviteBlock"};
  RoutineHandle request;
  std::optional<CListData> onlinePartner;  // as the friends' list was asked for
};

}  // namespace craterwind::rooms
