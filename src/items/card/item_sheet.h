// All that the item card says about an item: its head, stats, skill, synthesis and element.
#pragma once

#include "engine/ui/slider.h"
#include "items/widgets/equipment_slot.h"

namespace craterwind::items {

// One sheet serves item after item: LoadStart rewrites it in place, so a Show method must also
// hide or clear what the last item left. Panels come in pairs, such as SkillPanel and NoSkill, of
// which one is shown and the other hidden after each load.
class ItemSheet : public Behaviour {
 public:
  // The caller decides whether the element is activated; it changes only the wording and colour of
  // elementUnlockTxt.
  void LoadStart(const Item& item, bool ElementActivated);

 private:
  void OnCreate() override;

  void ShowHead(const Item& item);
  void ShowStats(const Item& item);
  void ShowSkill(const Item& item);
  void ShowSynthesis(const Item& item);
  void ShowElement(const Item& item, bool activated);
  void SkillPanelOpen() { SkillDetailPanel->Show(); }
  void SkillPanelClose() { SkillDetailPanel->Hide(); }

  Bound<EquipmentSlot> EquipmentPos{this, "EquipmentPos"};
  Bound<ui::Text> ItemNametxt{this, "ItemNametxt"};
  Bound<ui::Text> ItemDesctxt{this, "ItemDesctxt"};
  Bound<ui::Text> QualityPos{this, "QualityPos"};
  Bound<ui::Text> boundTxt{this, "boundTxt"};
  Bound<Object> EvolutionPos{this, "EvolutionPos"};
  Bound<ui::Text> Evolutiontxt{this, "Evolutiontxt"};
  // Shown when the item has a level or an element level, while TierObj needs the item's own level:
  // with level 0 and element level 3, the panel shows without the shield.
  Bound<Object> UpgradedPanel{this, "UpgradedPanel"};
  Bound<ui::Widget> TierObj{this, "TierObj"};
  Bound<ui::Text> TierSlot{this, "TierSlot"};

  Bound<Object> details{this, "details"};
  Bound<Object> NoStat{this, "NoStat"};
  Bound<ui::Image> showcase{this, "showcase"};
  Bound<ui::Widget> statRows{this, "statRows"};

  Bound<Object> SkillPanel{this, "SkillPanel"};
  Bound<Object> NoSkill{this, "NoSkill"};
  // The description is itself a button, so a click on it closes it.
  Bound<ui::Button> SkillDetailPanel{this, "SkillDetailPanel"};
  Bound<ui::Button> weaponSkillPos{this, "weaponSkillPos"};
  Bound<ui::Text> SkillName{this, "SkillName"};
  Bound<ui::Text> SkillText{this, "SkillText"};
  Bound<ui::Slider> rangeSlider{this, "rangeSlider"};
  Bound<ui::Text> Range_tmp{this, "Range_tmp"};
  Bound<ui::Text> Angle_tmp{this, "Angle_tmp"};

  Bound<ui::Widget> SynPanel{this, "SynPanel"};
  Bound<Object> NoSyn{this, "NoSyn"};

  Bound<Object> elementObjPanel{this, "elementObjPanel"};
  Bound<Object> NoElement{this, "NoElement"};
  Bound<ui::Image> elementPos{this, "elementPos"};
  Bound<ui::Text> elementLabelTxt{this, "elementLabelTxt"};
  Bound<ui::Text> elementUnlockTxt{this, "elementUnlockTxt"};
  Bound<ui::Text> ElementAttri{this, "ElementAttri"};
};

}  // namespace craterwind::items
