/*
 * Fills lists with rows of a sign, a label and a whole number, and writes a creature's level and
 * experience. The AddRow that takes a Stat looks up its sign and label and hands them to the
 * other, which formats the number and appends the row. ShowTotals calls that second one directly
 * for Sp, whose sign lies outside the table.
 */
#include "items/widgets/stat_rows.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/text.h"

namespace craterwind::items {
namespace {

// By Stat.
constexpr std::array<std::string_view, statCount> signs{
    "sword?gem=#FFC23C",  "orb?gem=#B263E8",   "shield?gem=#2E9BDB", "shield?gem=#B263E8",
    "flame?gem=#FF7A2E",  "tower?gem=#A9B4C8", "wing?gem=#7FE0D0",   "burst?gem=#FFC23C",
    "clover?gem=#63C24A", "lotus?gem=#FF9CC6", "heart?gem=#F0503C"};
constexpr std::string_view spSign = "bolt?gem=#3FC6F0";

void AddRow(ui::Widget& list, std::string_view look, std::string_view sign, std::string_view label,
            int value, Digits digits = Digits::Plain) {
  const std::string number = digits == Digits::Grouped ? Grouped(value) : std::to_string(value);
  list.Append(look, {{"sign", std::string(sign)}, {"text", fmt::format("{}: {}", label, number)}});
}

void AddRow(ui::Widget& list, std::string_view look, Stat stat, int value,
            Digits digits = Digits::Plain) {
  AddRow(list, look, At(signs, static_cast<int>(stat)), Label(stat), value, digits);
}

}  // namespace

void ShowBonuses(ui::Widget& list, const Bonuses& bonuses) {
  list.Clear();
  for (const auto& [stat, value] : bonuses) {
    // Floored before the conversion, so 12.9 shows as 12 and -0.5 as -1, where truncation alone
    // would give 0.
    AddRow(list, "items/card/bonus", stat, TruncateToInt(std::floor(value)));
  }
}

void ShowTotals(ui::Widget& list, const Totals& totals, Digits digits) {
  using enum Stat;
  constexpr std::string_view look = "items/inventory/total";
  list.Clear();
  AddRow(list, look, Hp, totals[Hp], digits);
  AddRow(list, look, spSign, "Sp", totals.sp, digits);
  // This list sets the order of the rows after Hp and Sp; a stat left out of it is not shown.
  for (const Stat stat : {Atk, Matk, Def, Mdef, Dmg, Dmr, Agi, Crt, Luck, Res}) {
    AddRow(list, look, stat, totals[stat], digits);
  }
}

void ShowGrowth(ui::Text& levelText, ui::Text& experienceText, ui::Slider& bar, int level,
                const Progress& progress) {
  levelText.SetText(fmt::format("Lv. {}", level));
  experienceText.SetText(
      fmt::format("{} / {}", Grouped(progress.current), Grouped(progress.needed)));
  bar.SetSilently(progress.Fraction());
}

}  // namespace craterwind::items
