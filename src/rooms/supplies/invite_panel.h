// The lists of friends and guild mates from which a player invites others into a room.
#pragma once

#include "engine/ui/button.h"
#include "net/record.h"

namespace craterwind::rooms {

struct CListData {
  std::string _id;
  std::string charName;
  int gender = 1;
  int level = 0;
  int Online = 0;
  std::string guildName;
  std::string guildId;
  int guildPosition = 0;
  CRATERWIND_KEYS(_id, charName, gender, level, Online, guildName, guildId, guildPosition);
};

struct ProposalData {
  std::string charId;
  CRATERWIND_KEYS(charId);
};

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
};

}  // namespace craterwind::rooms
