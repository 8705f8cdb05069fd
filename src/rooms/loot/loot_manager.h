// The screen after a battle: victory or defeat, what was gained, and the countdown back to the
// town, or to the room of a party.
#pragma once

#include <string_view>

#include "items/widgets/equipment_slot.h"
#include "net/json.h"
#include "session/hub/request_lock.h"

namespace craterwind::rooms {

// The icon of one reward.
class RewardList : public Behaviour {
 public:
  void LoadStart(const items::Item& item);

 private:
  Bound<items::EquipmentSlot> equipmentSLotReward{this, "equipmentSLotReward"};
  Bound<ui::Text> itemName{this, "itemName"};
};

class LootManager : public Behaviour {
 private:
  void OnStart() override;
  void LoadStart(const net::Json& result);
  // What a battle gained, read whole before it is shown.
  struct Gains {
    int gold = 0;
    int experience = 0;
    std::vector<items::Item> rewards;
  };

  void ShowOutcome(int victoryClaim);
  Gains ReadGains(const net::Json& result) const;
  void ShowGains(const Gains& gains);
  Routine ExitLobby();
  // At a give-up of the lock.
  void Unanswered();

  Bound<Object> Victory{this, "Victory"};
  Bound<Object> Defeat{this, "Defeat"};
  Bound<Object> undecided{this, "undecided"};
  Bound<Object> Rewards{this, "Rewards"};
  Bound<Object> countdown{this, "countdown"};
  Bound<ui::Text> Goldtxt{this, "Goldtxt"};
  Bound<ui::Text> Exptxt{this, "Exptxt"};
  Bound<ui::Text> Timertxt{this, "Timertxt"};
  Bound<ui::Text> Wheretxt{this, "Wheretxt"};
  Bound<ui::Widget> rewardPos{this, "rewardPos"};
  Bound<session::RequestLock> LootLock{this, "LootLock"};
  static constexpr std::string_view resultEvent = "GetArenaReward";
  bool resulted = false;  // the battle's result has come
  bool outcomeSounded = false;
  bool countingDown = false;
};

}  // namespace craterwind::rooms
