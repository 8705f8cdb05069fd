// The border caravan war, as its players see it: the war table with the caravan figures, the
// caravan raids' war rooms of the attacking and the defending side, polled while they are shown,
// and the land menu in which a guild opens a raid. The cannon panel and the revive offer are the
// shared WarSupplies; the advice after an opened raid is the conquest screen's military advisor.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/paged_rows.h"
#include "engine/ui/scroll.h"
#include "net/json.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"
#include "social/war/conquest_manager.h"
#include "social/war/war_supplies.h"

namespace craterwind::social {

class BorderManager;

// The land attack menu (the panel "GuildAttackMenu"): ten land buttons by owner, the attackers of
// the chosen land, and the order to attack it.
class BorderLandMenu : public Behaviour {
 public:
  int CurrentSellect = 1;  // the position of the chosen button, 1-10
  std::map<int, std::string> ListofGuildName;

  void ShowGMenu();
  void SelectRegion(int lid);
  void GetAttackList(int lid);
  void StartGuildAttack();
  void CloseAttackCreate();
  // Closes the menu when the player's rank may open no raid.
  void OfferRaid();

 private:
  // The colours of the land buttons: nobody's, another guild's, the own guild's.
  enum Owner { noOwner, otherGuild, ownGuild };

  void OnCreate() override;
  void AttackGuildListData(const net::Json& data);
  void AttackList(const net::Json& data);
  // The raiders of a land came, as a list or as none: false while a later ask is out, whose land
  // is the one chosen now (the backend answers in order).
  bool AttackersCame();
  void CreatedAttack(const net::Json& data);
  ui::Button& LandButton(int land) const;
  void Mark(int land, bool shown) const;

  Bound<Object> GuildAttackMenu{this, "GuildAttackMenu"};
  Bound<ui::Text> title{this, "chosenLandTxt"};
  Bound<ui::Text> clanWealth{this, "clanWealth"};
  Bound<ui::Text> BorderPrice{this, "BorderPrice"};
  Bound<ui::Scroll> AttackerPos{this, "AttackerPos"};
  Bound<Object> noAttackers{this, "noAttackers"};
  Bound<session::AskAgain> attackersAgain{this, "attackersAgain"};
  Bound<session::RequestLock> AttackersBlock{this, "AttackersBlock"};
  Bound<session::RequestLock> BlockPanel{this, "BorderBlock"};
  Bound<BorderManager> border{this, "border"};
  Bound<ConquestManager> advisor{this, "landWar"};
};

class BorderManager : public Behaviour {
 public:
  static constexpr float pollSeconds = 5;

  int GameModeId = 1;  // the side listed: 1 attack, 2 defence
  bool onupdate = false;

  void OpenBorderMode();
  void CloseBorderMode();
  void OpenBorderRoom(int side);
  void CloseBorderRoom();
  void onJoinWar(const std::string& lobby, int landId);

 private:
  void OnCreate() override;
  void GetCaravan(const net::Json& data);
  // The figures of the war table and the words under them.
  std::array<ui::Text*, 6> Counts() const;
  // The button that opens a raid, and the word of an empty side, by the side and the rank.
  void OfferRaid();
  void UpdateRoomList(const net::Json& data);
  void DrawRoom(ui::Widget& rows, int index);
  Routine Poll(int side);
  // Not through the lock's Ask: no refusal answers it, and it must not claim a refusal owed to
  // a join.
  void AskForList(int side);
  void AskListAgain();
  // The first list of the side came: the lock lets go, unless it waits for another request now.
  void ListCame();
  // Whether a list answer is the open side's: the answer names no side, but the link keeps the
  // order of what it carries, so the ones owed to the side shown before come first.
  bool TakeList();

  Bound<Object> GuildModeMain{this, "GuildModeMain"};
  Bound<ui::Text> CaravanText{this, "CaravanText"};
  Bound<ui::Text> AtkText{this, "AtkText"};
  Bound<ui::Text> DefText{this, "DefText"};
  Bound<ui::Text> CaravanNoun{this, "CaravanNoun"};
  Bound<ui::Text> AtkNoun{this, "AtkNoun"};
  Bound<ui::Text> DefNoun{this, "DefNoun"};
  Bound<ui::Text> CaravanTime{this, "CaravanTime"};
  Bound<Object> ArenaMain{this, "ArenaMain"};
  Bound<ui::Text> arenaTitle{this, "arenaTitle"};
  Bound<ui::Image> ModeLogo{this, "ModeLogoPos"};
  Bound<ui::Button> CreateBtn{this, "CreateBtn"};
  Bound<ui::PagedRows> roomPager{this, "borderPager"};
  Bound<ui::Text> noRooms{this, "noBorderRooms"};
  Bound<session::AskAgain> roomsAgain{this, "borderRoomsAgain"};
  // Where the war table's figures stand, once a give-up has left them out.
  Bound<session::AskAgain> tableAgain{this, "tableAgain"};
  Bound<session::RequestLock> BlockPanel{this, "BorderBlock"};
  Bound<WarSupplies> supplies{this, "supplies"};
  Bound<BorderLandMenu> landMenu{this, "GuildAttackMenu"};

  RoutineHandle UpdateArenaMain;
  std::vector<WarRoomRow> rooms;
  // The lock holds for the first list of a side, which the polls after it do not; a request asked
  // meanwhile takes the lock over, and its answer alone lets go.
  bool listAwaited = false;
  bool answered = false;  // since the side opened
  // The lists asked for and not yet answered, on the connection that they went out on, and how
  // many of them the side shown found owed: those answers are the side's before.
  int listsOwed = 0;
  int owedOn = 0;
  int staleLists = 0;
};

}  // namespace craterwind::social
