// The three tier panels: rewards for levels reached, for the running purchase total and for gems
// spent. One class serves all three; the scene names its panel with `tiers`.
//
//   <TierRewardManager tiers="level"/>
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/paged_rows.h"
#include "engine/ui/text.h"
#include "items/card/items_detail_manager.h"
#include "session/hub/menu_manager_control.h"
#include "session/hub/request_lock.h"
#include "session/synced_config.h"

namespace craterwind::social {

// What tells the three panels apart.
struct TierPanel {
  std::string_view name;  // of the scene's `tiers`
  std::vector<int> thresholds;
  int itemsPerTier = 4;
  bool energy = false;  // whether an item carries an energy level ("el")
  session::Badge badge;
  session::HubButton button;
  std::string_view claimEvent, claimedKey, title, counterLabel;
  std::string_view need;  // what a tier asks for, with its threshold for {}
  session::Dictionary<int> session::SyncedConfig::* items;
  int (*coin)(const session::SyncedConfig&, int tier);
  int (*polygons)(const session::SyncedConfig&, int tier);
};
// Level, purchase and spend, by name; null for another.
const TierPanel* TierPanelNamed(std::string_view name);

class TierRewardManager : public ui::WheelPages {
 public:
  int claimed = 0;  // tiers claimed so far, from the first on
  int pages = 0;    // the page shown, from 0

  // The number of tiers that the counter reaches.
  int Reached() const;
  void Alarm();
  void OpenReward();
  // The prize's card lies beside the panel, not over it, and goes with it.
  void CloseReward() {
    RewardPanel->Hide();
    ItemDetail->CloseEquipDetail();
  }
  void ClaimReward(int tier);
  void NextPage();
  void PrevPage();

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void LoadReward(int rId);
  int Counter() const;
  void ClaimSuccess();
  void ShowPage(int page);
  // Lights the Claim of the next tier reached, and of the tier after each claim out: the backend
  // pays them in order, so that one may be claimed while the one before is out.
  void OfferClaims();
  // Shows a prize on the card, to look at only: a picture alone does not say what it is.
  void Inspect(const items::Item& item) { ItemDetail->LoadStart(item, {.isInShop = true}); }
  // As the arrows would: not while a claim holds the panel.
  void TurnBy(int by) override {
    if (!BlockPanel->Held()) ShowPage(std::clamp(pages + by, 0, LastPage()));
  }
  int LastPage() const { return static_cast<int>(panel->thresholds.size()) - 1; }

  const TierPanel* panel = nullptr;
  Bound<Object> RewardPanel{this, "RewardPanel"};
  Bound<ui::Text> PurchaseTxt{this, "PurchaseTxt"};
  Bound<ui::Button> NxtBtn{this, "NxtBtn"};
  Bound<ui::Button> PrevBtn{this, "PrevBtn"};
  Bound<ui::Widget> Pages{this, "Pages"};
  Bound<session::RequestLock> BlockPanel{this, "BlockPanel"};
  Bound<items::ItemsDetailManager> ItemDetail{this, "tierCard"};
  std::vector<Ref<Object>> RewardDataPanel;
  std::vector<Ref<ui::Button>> ClaimBtn;
  // The tiers claimed and not answered yet, oldest first: the backend answers in that order, and
  // a refusal comes as a notice.
  struct Claim {
    int tier = 0;
    std::int64_t number = 0;  // among the requests sent
  };
  std::deque<Claim> claiming;
  bool ownNotice = false;  // the success's notice, which answers no other claim
};

}  // namespace craterwind::social
