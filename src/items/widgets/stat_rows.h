// Lines such as "N.Atk: 214", each with the sign of its stat.
#pragma once

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "items/model/creatures.h"
#include "items/model/stats.h"

namespace craterwind::items {

// How a total's digits are written: the bag's own in plain decimal, another player's profile with
// thousands separators ("Hp: 47,409").
enum class Digits { Plain, Grouped };

// Both replace what the list holds.
void ShowBonuses(ui::Widget& list, const Bonuses& bonuses);
void ShowTotals(ui::Widget& list, const Totals& totals, Digits digits = Digits::Plain);

// A mount's or a pet's level, and its experience toward the next in words and on the bar.
void ShowGrowth(ui::Text& levelText, ui::Text& experienceText, ui::Slider& bar, int level,
                const Progress& progress);

}  // namespace craterwind::items
