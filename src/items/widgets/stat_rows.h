// Lines such as "N.Atk: 214", each with the sign of its stat.
#pragma once

#include "engine/ui/widget.h"
#include "items/model/stats.h"

namespace craterwind::items {

// Both replace what the list holds.
void ShowBonuses(ui::Widget& list, const Bonuses& bonuses);
void ShowTotals(ui::Widget& list, const Totals& totals);

}  // namespace craterwind::items
