// The pet corner: the pets one keeps, the chosen one up close, and what can be done with it.
// Every action is a request; "PetOpen" redraws the screen.
#pragma once

#include "engine/ui/notice.h"
#include "engine/ui/slider.h"
#include "items/model/creatures.h"
#include "items/pets/pet_slot.h"
#include "items/widgets/food_tray.h"
#include "session/hub/request_lock.h"

namespace craterwind::items {

// The payloads of requests; MountJeta and FoodFeed are the stable's.
struct PetSelected {
  int PetId = 0;       // the slot to take along
  int SelectedId = 0;  // the slot to leave at home
  int Loaded = 0;
  CRATERWIND_KEYS(PetId, SelectedId, Loaded);
};
struct PetInfo {
  int PetSlotID = 0;
  int PetId = 0;  // its species
  int Loaded = 0;
  CRATERWIND_KEYS(PetSlotID, PetId, Loaded);
};

// On the object named "PetScript" and tagged "PetManager".
class PetManager : public Behaviour {
 public:
  void OpenPet();
  // `late` when the request that it answers was given up on; see SharedRefusals.
  void OpenPetData(const PetState& state, std::vector<Item> food, bool late = false);
  // `late` when its request was given up on; see SharedRefusals.
  void FundsError(bool late = false);
  // A tile was tapped.
  void buttonListner(int slot) { LoadPet(slot); }
  void ClosePet();

  int CurrentSellect = 1;
  int PetSelect = 0;

 private:
  void OnCreate() override;
  void Listen();
  void BuildTiles();
  void MoveUsedMark();
  void LoadPet(int slot);
  void ShowPet(int species);
  void Delight();
  // Gives the own avatars the pet that is taken along now.
  void TakeAlong();

  void PetUsedEmit();
  void RestUsedEmit();
  void FeedEmit(const Item& food, int amount);
  void DisposeConfirm();
  void DisposalEmit();
  void BlockPanelHide() { BlockPanel->Release(); }
  bool Holds(int slot) const;
  int Loaded() const;

  Bound<Object> PetPanel{this, "PetPanel"};
  Bound<ui::Widget> PetBasketTrans{this, "PetBasketTrans"};
  Bound<Object> noPetsTxt{this, "noPetsTxt"};
  Bound<ui::Stage> PetDataInconPos{this, "PetDataInconPos"};
  Bound<Object> petDetail{this, "petDetail"};
  Bound<ui::Text> DetailName{this, "DetailName"};
  Bound<ui::Text> DetailInfo{this, "DetailInfo"};
  Bound<ui::Text> qualityTxt{this, "qualityTxt"};
  Bound<ui::Text> LevelInfo{this, "LevelInfo"};
  Bound<ui::Text> LevelInfoExp{this, "LevelInfoExp"};
  Bound<ui::Slider> ExpSlider{this, "ExpSlider"};
  Bound<ui::Widget> petStats{this, "petStats"};
  Bound<Object> isSelectedObj{this, "isSelectedObj"};
  Bound<ui::Button> UsedBtn{this, "UsedBtn"};
  Bound<ui::Button> RestdBtn{this, "RestdBtn"};
  Bound<ui::Button> DisposeBtn{this, "DisposeBtn"};
  Bound<ui::Button> FeedBtn{this, "FeedBtn"};
  Bound<FoodTray> FoodPnl{this, "FoodPnl"};
  Bound<Object> ConfirmPanel{this, "ConfirmPanel"};
  Bound<PetSlot> cPetSlot{this, "cPetSlot"};
  Bound<EquipmentSlot> cEquipmentSlot{this, "cEquipmentSlot"};
  Bound<ui::Text> refundTxt{this, "refundTxt"};
  Bound<session::RequestLock> BlockPanel{this, "BlockPanel"};
  Bound<ui::Notice> ErrorText{this, "ErrorText"};

  PetState pets;
  std::array<Ref<PetSlot>, petSlotCount + 1> petSlotz;
  bool AlreadLoadPet = false;
  // The slot that a meal was asked for, and its experience then; 0 when none is awaited.
  int fedSlot = 0;
  int fedExperience = 0;
  int oldIntPet = 0;
  int oldIntPetSelect = 0;
  int currentPetSelect = 0;
  int currentPetId = 0;
  Ref<Object> shown;  // the big picture's pet
};

}  // namespace craterwind::items
