// The land war of the guilds, as its players see it: the map of ten lands with their owners, the
// attack marks and the attack confirmation; the war rooms of both sides with their cannon panel;
// the guild caravan ranking; and the military advisor, who says what the backend has to say.
#pragma once

#include <array>
#include <map>
#include <string>

#include "avatar/flag_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/notice.h"
#include "engine/ui/paged_rows.h"
#include "engine/ui/scroll.h"
#include "net/json.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"
#include "social/shared/war_log_row.h"
#include "social/war/war_supplies.h"

namespace craterwind::social {

class ConquestManager;

// One land on the map (the template "social/war/pin").
class PinManager : public Behaviour {
 public:
  Ref<ConquestManager> conquestManager;
  int landId = 0;
  int clanId = 0;  // 0: nobody owns it
  std::string clanName, cityName;
  int bgId = 0, iconId = 0;
  bool onAttack = false;
  int attackGid = 0;
  std::string enemyName;
  int guildId = 0;  // the player's
  // The player's guild attacks a land already, by either kind of war: it may attack one at a time.
  bool guildAttacking = false;

  void LoadStart();
  // The attack button, by the land and the player's rank as they stand.
  void OfferAttack();
  void AttackConquest();

 private:
  void OnCreate() override;

  Bound<ui::Text> clanNameTxt{this, "clanNameTxt"};
  Bound<ui::Text> cityNameTxt{this, "cityNameTxt"};
  Bound<ui::Text> enemNameTxt{this, "enemNameTxt"};
  Bound<avatar::FlagManager> flagManager{this, "pinFlag"};
  Bound<Object> skullIcon{this, "skullIcon"};
  Bound<ui::Button> atkBtn{this, "atkBtn"};

 public:
  Bound<ui::Widget> VictoryPos{this, "VictoryPos"};
};

class ConquestManager : public Behaviour {
 public:
  void OpenConquest();
  void CloseConquest() { ConquestPanel->Hide(); }
  void AttackLand(int landId);
  void EmitAttackLand();
  void CloseAttackLand() { ConfirmPanel->Hide(); }
  void OpenWarRoom();
  void CloseWarRoom() { WarRoomPanel->Hide(); }
  void onJoinWar(const std::string& lobby, int landId);
  void OpenRankCaravan();
  void OpenLog();
  void CloseLog() { LogPanel->Hide(); }
  // The advisor's word, over whatever is shown: the caller knows that the player waits for it.
  void ShowAdvisor(const std::string& text);
  bool Awaited() const;
  void xStartError(const std::string& text);

 private:
  void OnCreate() override;
  void ConquestData(const net::Json& data);
  void WarRoomData(const net::Json& data);
  void RankCaravan(const net::Json& data);
  void LandLogData(const net::Json& data);
  void DrawRoom(ui::Widget& rows, int index);

  Bound<Object> ConquestPanel{this, "ConquestPanel"};
  Bound<Object> ConfirmPanel{this, "ConfirmPanel"};
  Bound<ui::Text> wealthTxt{this, "wealthTxt"};
  Bound<ui::Text> confirmLandTxt{this, "confirmLandTxt"};
  Bound<ui::Text> confirmOwnerTxt{this, "confirmOwnerTxt"};
  Bound<avatar::FlagManager> confirmFlag{this, "confirmFlag"};
  Bound<Object> confirmSkull{this, "confirmSkull"};
  Bound<Object> WarRoomPanel{this, "WarRoomPanel"};
  Bound<ui::PagedRows> roomPager{this, "warRoomPager"};
  Bound<Object> noRooms{this, "noWarRooms"};
  Bound<session::AskAgain> roomsAgain{this, "warRoomsAgain"};
  Bound<Object> RankObj{this, "RankObj"};
  Bound<ui::Scroll> ClanListPos{this, "ClanListPos"};
  Bound<Object> MiliAdvisor{this, "MiliAdvisor"};
  Bound<ui::Text> MiliText{this, "MiliText"};
  Bound<Object> ConquestNoti{this, "ConquestNoti"};
  Bound<Object> CaravanNoti{this, "CaravanNoti"};
  Bound<Object> LogPanel{this, "LogPanel"};
  Bound<ui::Scroll> LogListPos{this, "LogListPos"};
  Bound<Object> noLogTxt{this, "noLogTxt"};
  Bound<ui::Text> WarTime{this, "WarTime"};
  Bound<session::RequestLock> BlockPanel{this, "ConquestBlock"};
  Bound<ui::Notice> ErrorTextData{this, "ErrorTextData"};
  Bound<WarSupplies> supplies{this, "supplies"};

  std::array<Ref<PinManager>, landCount + 1> pinManager;  // 0 is no land
  std::array<Ref<ui::Image>, landCount + 1> TopMap;
  int myClanLand = 0;
  int guildId = 0;
  int LandId = 0;
  std::vector<WarRoomRow> rooms;
};

}  // namespace craterwind::social
