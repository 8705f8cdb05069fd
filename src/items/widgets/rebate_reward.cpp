/*
 * Shows a rebate either as gold or as a slot of stones, choosing gold whenever the stones have no
 * kind.
 */
#include "items/widgets/rebate_reward.h"

#include "engine/core/text.h"

namespace craterwind::items {

void RebateReward::LoadStart(const Rebate& rebate) {
  const bool inGold = rebate.stones.TypeClass <= Kind::None;
  GoldPanel->Show(inGold);
  iconData->Show(!inGold);
  if (inGold) {
    goldTxt->SetText(Grouped(rebate.gold));
  } else {
    iconData->LoadStart(rebate.stones);
  }
}

}  // namespace craterwind::items
