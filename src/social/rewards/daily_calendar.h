// The daily sign-in calendar: one prize a day of the backend's cycle, today's glowing until it is
// claimed. It asks for its days once, and again only after the backend's "MRewardReset".
#pragma once

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "items/card/items_detail_manager.h"
#include "items/widgets/equipment_slot.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"

namespace craterwind::social {

class MRewardManager;

// One day.
class ListReward : public Behaviour {
 public:
  Ref<MRewardManager> mrewardManager;
  int rewardType = 1;  // 0 an item, the others currencies
  int day = 1;
  int today = 1;
  int status = 1;  // 1 when today's prize is claimed
  int prize = 1;   // amount, or the item's quantity
  items::Item item;

  void StartList();
  void ClaimReward();

 private:
  void OnCreate() override;
  bool Claimable() const { return day == today && status == 0; }

  Bound<items::EquipmentSlot> equipmentSlot{this, "equipmentSlot"};
  Bound<ui::Image> prizeObj{this, "prizeObj"};
  Bound<ui::Text> Prizetxt{this, "Prizetxt"};
  Bound<ui::Text> Daytxt{this, "Daytxt"};
  Bound<Object> clearObj{this, "clearObj"};
  Bound<Object> focusObj{this, "focusObj"};
  Bound<Object> glow{this, "glow"};  // behind the card, with focusObj
};

// What "GetRewardInfo" says of one day.
struct RewardDay {
  int rewardType = 0, prize = 0, kind = 0, id = 0;
};

class MRewardManager : public Behaviour {
 public:
  bool alreadyLoad = false;

  void OpenReward();
  // The prize's card lies beside the calendar, not over it, and goes with it.
  void CloseReward() {
    RewardPanel->Hide();
    ItemDetail->CloseEquipDetail();
  }
  void ClaimReward(int day, ListReward& row);
  void OpenRewardData(const net::Json& data);
  void ClaimSuccess();
  // Shows a day's item on the card, to look at only: a picture alone does not say what it is.
  void Inspect(const items::Item& item) { ItemDetail->LoadStart(item, {.isInShop = true}); }

 private:
  void OnCreate() override;

  Bound<Object> RewardPanel{this, "RewardPanel"};
  Bound<ui::Scroll> ListPos{this, "ListPos"};
  Bound<session::RequestLock> BlockPanel{this, "BlockPanel"};
  Bound<session::AskAgain> daysAgain{this, "daysAgain"};
  Bound<items::ItemsDetailManager> ItemDetail{this, "calendarCard"};
  Ref<ListReward> CurrentList;
};

}  // namespace craterwind::social
