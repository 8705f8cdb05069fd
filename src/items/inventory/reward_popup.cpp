/*
 * Fills one popup for two sources, an item out of a chest or a hatched mount. Each loads its
 * picture first; Open then sets both texts and shows the popup before the reveal animation and the
 * sound start.
 */
#include "items/inventory/reward_popup.h"

#include "engine/animation/animator.h"
#include "engine/device/audio.h"
#include "items/model/item_texts.h"
#include "session/names.h"

namespace craterwind::items {

void RewardPopup::OnCreate() { closeChestBtn->clicked.Connect(this, &RewardPopup::CloseChest); }

void RewardPopup::ChestDisplayReward(const Item& reward) {
  equipmentReward->LoadStart(reward);
  Open("Treasure!", ItemName(reward));
}

void RewardPopup::ShowHatched(int mountId) {
  equipmentReward->LoadMount(mountId, 0);
  Open("It hatched!", AtOr(session::petname, mountId));
}

void RewardPopup::Open(std::string title, std::string_view name) {
  rewardTitle->SetText(std::move(title));
  rewardName->SetText(std::string(name));
  Show();
  GetObject().Get<Animator>().Play("Reveal");
  Service<Audio>().Play("items/reward");
}

}  // namespace craterwind::items
