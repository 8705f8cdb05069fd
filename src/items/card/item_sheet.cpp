/*
 * Fills the item card from one item and the synced config. LoadStart runs the five Show methods in
 * turn, and each decides whether its section has anything to say, then shows either the section or
 * its empty counterpart. Numbers from the item index the name and config tables, so they are
 * checked against a table before a plain lookup where an item may have no entry. Clicks only open
 * and close the skill description.
 */
#include "items/card/item_sheet.h"

#include "avatar/icons.h"
#include "engine/core/text.h"
#include "items/model/grades.h"
#include "items/model/item_texts.h"
#include "items/widgets/stat_rows.h"
#include "session/names.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

using session::SyncedConfig;

constexpr Color activeColor = Color::Rgb(0x2F8A1E);
constexpr Color dormantColor = Color::Rgb(0x8C7480);

// Only the nine named classes take synthesis lines and an element.
bool IsCraftable(const Item& item) { return item.TypeClass <= Kind::WeddingRing; }

}  // namespace

void ItemSheet::OnCreate() {
  weaponSkillPos->clicked.Connect(this, &ItemSheet::SkillPanelOpen);
  SkillDetailPanel->clicked.Connect(this, &ItemSheet::SkillPanelClose);
}

void ItemSheet::LoadStart(const Item& item, bool ElementActivated) {
  // The head comes first, because ShowStats asks EquipmentPos for the icon of the item that
  // ShowHead loads into it.
  ShowHead(item);
  ShowStats(item);
  ShowSkill(item);
  ShowSynthesis(item);
  ShowElement(item, ElementActivated);
}

void ItemSheet::ShowHead(const Item& item) {
  EquipmentPos->LoadStart(item);
  ItemNametxt->SetText(std::string(ItemName(item)));
  ItemDesctxt->SetText(std::string(ItemDescription(Service<SyncedConfig>(), item)));
  boundTxt->SetText(item.Bound == boundToOwner ? "Bound" : "Tradable");

  const int quality = ShownQuality(item);
  // A quality outside the table hides the label, and its name and colour are not looked up.
  QualityPos->Show(InRange(qualityTags, quality));
  if (InRange(qualityTags, quality)) {
    QualityPos->SetText(std::string(At(qualityTags, quality).name));
    QualityPos->SetBackground(fmt::format("ui/plate?main={}", At(qualityTags, quality).color));
  }

  const Mark evolution = EvolutionMark(item.EnergyLvl);
  EvolutionPos->Show(item.EnergyLvl > 0);
  Evolutiontxt->SetText(std::string(evolution.text));
  Evolutiontxt->SetColor(evolution.color);

  UpgradedPanel->Show(item.level > 0 || item.ElementLevel > 0);
  TierObj->Show(item.level > 0);
  TierObj->SetBackground(
      fmt::format("items/card/tier_shield?main={}", TierColor(ItemTier(item.level)).Hex()));
  TierSlot->SetText(std::to_string(item.level));
}

void ItemSheet::ShowStats(const Item& item) {
  const Bonuses bonuses = PieceStats(Service<SyncedConfig>(), item);
  ShowBonuses(*statRows, bonuses);
  // An item with nothing to list is shown large instead.
  const bool plain = bonuses.empty() && !IsCraftable(item);
  // A craftable item keeps its details even without bonuses.
  details->Show(!plain);
  NoStat->Show(plain);
  showcase->SetPicture(EquipmentPos->IconName());
}

void ItemSheet::ShowSkill(const Item& item) {
  const int id = item.EquipmenId;
  // Weapons that no one can own have no skill to describe.
  const bool isWeapon = IsWeapon(item.TypeClass) && !AtOr(session::WskillName, id).empty();
  // Closes a description left open for the previous item, even when this one is no weapon.
  SkillPanelClose();
  SkillPanel->Show(isWeapon);
  NoSkill->Show(!isWeapon);
  if (!isWeapon) return;

  // The test above covers only WskillName, so the other tables read by id must reach as far as its
  // names do.
  const auto& config = Service<SyncedConfig>();
  SkillName->SetText(std::string(At(session::WskillName, id)));
  SkillText->SetText(std::string(At(session::WskillDesc, id)));
  weaponSkillPos->SetIcon(fmt::format("fighter/skill/weapon_{}", id));
  // The slider takes the fraction and the text a hundred times as much: 0.5 reads 50 and 0.125
  // reads 12.5.
  const float range = At(config.WeaponShotPow, id);
  rangeSlider->SetSilently(range);
  Range_tmp->SetText(fmt::format("{:g}", range * 100));
  Angle_tmp->SetText(fmt::format("{}°", At(config.WeaponShotAngle, id)));
}

// A line of code 0 is an empty one: five of them would read "SYNTHESIS NONE: 0/0" five times.
void ItemSheet::ShowSynthesis(const Item& item) {
  // Rows are appended below, so those of the last item must go first.
  SynPanel->Clear();
  int shown = 0;
  // An item that is not craftable fails the condition at once, gets no rows and ends with NoSyn
  // shown.
  for (int index = 0; IsCraftable(item) && index < synthesisLines; ++index) {
    const SynthesisLine line = AtOr(item.Synthesis, index);
    if (line.code == 0) continue;
    ++shown;
    const std::string text =
        fmt::format("{}: {}/{}", AtOr(session::SythesisValue, line.code), line.value, line.max);
    Object& row = SynPanel->Append("items/card/synthesis", {{"text", text}});
    // A line of 3 out of 4 fills the bar to 0.75; the casts keep the division from yielding 0. A
    // maximum of 0 leaves the bar empty rather than dividing by it.
    row.Part<ui::Slider>("bar").SetSilently(
        line.max > 0 ? static_cast<float>(line.value) / static_cast<float>(line.max) : 0);
  }
  SynPanel->Show(shown > 0);
  NoSyn->Show(shown == 0);
}

void ItemSheet::ShowElement(const Item& item, bool activated) {
  // Element 0 means none, and a number without a name is treated alike.
  const bool hasElement = item.Element > 0 && InRange(session::ElementName, item.Element);
  elementObjPanel->Show(hasElement);
  NoElement->Show(!hasElement);
  // Set before the return, so that the heading drops the last item's element.
  elementLabelTxt->SetText(
      hasElement ? fmt::format("ELEMENT: {}", At(session::ElementName, item.Element)) : "ELEMENT");
  if (!hasElement) return;

  elementPos->SetPicture(
      avatar::ElementIcon(GetRuntime().GetAssets(), item.Element, item.ElementLevel));
  elementUnlockTxt->SetText(std::string(
      activated ? "[Activated]" : AtOr(session::ElementActvated, Number(item.TypeClass))));
  elementUnlockTxt->SetColor(activated ? activeColor : dormantColor);
  std::string lines;
  for (const auto& [stat, value] : ElementStats(Service<SyncedConfig>(), item)) {
    // The break goes before each stat but the first, so two stats make two lines and nothing
    // trails.
    lines += fmt::format("{}{}: {}", lines.empty() ? "" : "\n", Label(stat), Grouped(value, 0));
  }
  ElementAttri->SetText(std::move(lines));
}

}  // namespace craterwind::items
