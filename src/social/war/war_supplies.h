// What both land-war screens share: the records of a war room, the row that draws one, and the
// cannon and medic panel of a room with the revive offer after a death in war.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle_protocol/vocabulary.h"
#include "engine/ui/notice.h"
#include "engine/ui/widget.h"
#include "net/json.h"
#include "net/record.h"
#include "session/hub/request_lock.h"
#include "session/synced_config.h"

namespace craterwind::social {

inline constexpr int landCount = 10;

// The name of a land, empty for a number that names none.
const std::string& LandNameOf(const session::SyncedConfig& config, int land);

struct warland {
  std::string lobbyId;
  int landId = 0;
  CRATERWIND_KEYS(lobbyId, landId);
};

struct landCannon {
  int lid = 0;
  int mode = 0;
  std::string lobbyId;
  int dtype = 0;     // 1 cannon, 2 medic; 0 asks for the panel only
  int gameMode = 0;  // of the room: 4 land caravan, 3 land war; 0 in a purchase
  CRATERWIND_KEYS(lid, mode, lobbyId, dtype, gameMode);
};

// One war room (the template "social/war/room_row"), for either side.
struct WarRoomRow {
  int mode = 0;  // 1 attack, 2 defence
  std::string slot, attackSlot, defSlot;
  int lid = 0;
  std::string guildName, enemyName, lobbyId, gid;
};

// Row `row` (from 1) of a "ModeList" or "WarRoom" reply; `side` picks the count that it shows.
WarRoomRow ReadWarRoom(const net::Json& data, int row, int side);

class WarSupplies;

// Adds the row of a room to `rows`: its join button calls `join`, its cannon button opens the
// supplies of the room as a room of battle mode `gameMode`.
void AddWarRoom(ui::Widget& rows, const WarRoomRow& room, battle_protocol::GameMode gameMode,
                WarSupplies& supplies, const Tracked* owner, std::function<void()> join);

// The cannon and medic panel of a war room, and the revive offer.
class WarSupplies : public Behaviour {
 public:
  static constexpr int marks = 5;
  // The price texts of tiers 3 to 5, a side's first, second and third caravan.
  static constexpr int shownTiers = 3;
  int currentLid = 1;
  int currentMode = 1;
  std::string currentLobbyId;

  // A screen asks its joins, of `event`, under that lock, from the rooms on that panel: their
  // answers, the revive offer or a refusal, show here, and not once the player has closed the
  // rooms after a give-up, nor over what the lock was asked since.
  void Joins(session::RequestLock& lock, Object& rooms, std::string event);
  void OpenCannon(int landId, int mode, const std::string& lobbyId,
                  battle_protocol::GameMode gameMode);
  void AddCannon(int dtype);
  // A list of the rooms of battle mode `gameMode` has come: a panel of a room that it no longer
  // holds, lapsed or whose war has ended, closes, as its caravans could only be refused.
  void Listed(const std::vector<WarRoomRow>& rooms, battle_protocol::GameMode gameMode);
  void OpenRevive(int timeLeft, int price, int reAlive, int maxRevive);
  void EmitRevive();

 private:
  static constexpr float noticeSeconds = 1;
  static constexpr float boughtTierAlpha = 0.35f;

  void OnCreate() override;
  void CheckCannon(const net::Json& data);
  // The buy buttons, by the rank that the session keeps.
  void OfferPurchases();
  // The own guild is now `guild`: a panel drawn for another is asked for again, as its treasury
  // and caravans were that guild's.
  void FollowGuild(const std::string& guild);
  // A join's answer, of `event`, shown by `show` if it is the last that its lock waits for. A
  // closed lobby answers a room's caravans too, and either screen may have a join out: the backend
  // answers in order, so it is the answer of whichever of them was asked first.
  void JoinAnswered(std::string_view event, const std::function<void()>& show);

  Bound<Object> CannonPanel{this, "CannonPanel"};
  Bound<ui::Text> CannonLandNameTxt{this, "CannonLandNameTxt"};
  Bound<ui::Text> ClanWealthTxt{this, "ClanWealthTxt"};
  Bound<Object> ReviveObj{this, "ReviveObj"};
  Bound<ui::Text> RevivePay{this, "RevivePay"};
  Bound<ui::Text> ReviveText{this, "ReviveText"};
  Bound<ui::Text> ReviveMaxText{this, "ReviveMaxText"};
  Bound<session::RequestLock> BlockPanel{this, "SupplyBlock"};
  Bound<ui::Notice> notice{this, "SupplyNotice"};
  battle_protocol::GameMode currentGameMode{};
  std::string shownGuild;  // the own guild as the panel was drawn
  struct Join {
    Ref<session::RequestLock> lock;
    Ref<Object> rooms;
    std::string event;
  };
  std::vector<Join> joins;
  // From the revive's request until its answer or the give-up.
  bool reviveAsked = false;
};

}  // namespace craterwind::social
