// One pet's tile in the pet corner: its picture on the frame of its quality, and its level.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace craterwind::items {

class PetSlot : public Behaviour {
 public:
  int PetId = 1;  // the species
  int Level = 1;
  int Qty = 1;
  int Qlty = 1;

  Signal<> clicked;

  void LoadStart();
  void UsedShow() { usedMark->Show(); }
  void UsedHide() { usedMark->Hide(); }
  void SelectedShow() { chosenMark->Show(); }
  void SelectedHide() { chosenMark->Hide(); }

 private:
  void OnCreate() override;

  Bound<ui::Image> IconPos{this, "IconPos"};
  Bound<ui::Image> BgPos{this, "BgPos"};
  Bound<ui::Text> LevelTxt{this, "LevelTxt"};
  Bound<Object> usedMark{this, "usedMark"};
  Bound<Object> chosenMark{this, "chosenMark"};
};

}  // namespace craterwind::items
