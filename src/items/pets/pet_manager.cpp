#include "items/pets/pet_manager.h"

#include <algorithm>
#include <utility>

#include "avatar/catalogue.h"
#include "avatar/char_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/text.h"
#include "engine/device/audio.h"
#include "engine/draw/sprite.h"
#include "engine/scene/world.h"
#include "items/inventory/equipment_manager.h"
#include "items/model/grades.h"
#include "items/model/stats.h"
#include "items/stable/mount_manager.h"
#include "items/widgets/stat_rows.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/hub/shared_refusals.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

using session::MenuHub;
using session::NetworkClient;

// What giving a pet away brings back.
constexpr int refundFood = 1;
constexpr int refundQuality = 2;
constexpr float delightSeconds = 1.2f;

bool IsSlot(int slot) { return slot >= 1 && slot <= petSlotCount; }

// What the pet does on the stand, up close.
std::string CloseMoves(const avatar::Design& design) {
  return design.Get("closeMoves", design.Get("moves"));
}

}  // namespace

void PetManager::OnCreate() {
  Service<MenuHub>().Menu().Offer(session::HubButton::Pet, this, PetPanel, [this] { OpenPet(); });
  ui::ConnectClicks(*this, {{"closePetBtn", &PetManager::ClosePet},
                            {"UsedBtn", &PetManager::PetUsedEmit},
                            {"RestdBtn", &PetManager::RestUsedEmit},
                            {"DisposeBtn", &PetManager::DisposeConfirm},
                            {"confirmDisposeBtn", &PetManager::DisposalEmit}});
  GetObject().Part<ui::Button>("keepPetBtn").clicked.Connect(this, [this] {
    ConfirmPanel->Hide();
  });
  FeedBtn->clicked.Connect(this, [this] { FoodPnl->OpenFood(); });
  FoodPnl->opened.Connect(this, [this](bool open) { FeedBtn->SetInteractable(!open); });
  FoodPnl->feed.Connect(this, &PetManager::FeedEmit);
  // A tap greys its button until the answer: without one, the give-up's word asks for another.
  BlockPanel->unanswered.Connect(this, [this] {
    if (PetPanel->Shown() && Holds(CurrentSellect)) LoadPet(CurrentSellect);
  });
  Listen();
}

void PetManager::Listen() {
  Service<NetworkClient>().On("PetOpen", this, [this](const net::Json& data) {
    const bool late = Service<session::SharedRefusals>().Answered(
        *BlockPanel, {"OpenPet", "PetSelected", "FeedPet", "PetDispose"});
    // All of it is read before any of it is shown.
    const PetState state = ReadPetState(data);
    const FedSlot fed = ReadFedSlot(data);
    const bool fresh = Service<MenuHub>().AlreadyBagdata;
    const Ref<EquipmentManager> bag = GetRuntime().GetWorld().FindByType<EquipmentManager>();
    std::vector<Item> food =
        ReadFood(data, bag ? bag->inventory : Inventory{}, fresh, Kind::PetFood);
    if (fed.slot > 0 && bag) {
      bag->inventory.WriteSlot(fed.slot, fed.item);
      if (fresh) food = ReadFood(data, bag->inventory, true, Kind::PetFood);
    }
    OpenPetData(state, std::move(food), late);
  });
  // A meal tapped again after a give-up waits for the first's answer: both would be eaten.
  BlockPanel->once = {"FeedPet"};
  Service<session::SharedRefusals>().Hear(
      *BlockPanel, {.requests = {"FeedPet"},
                    .successes = {"OpenPet", "PetSelected", "PetDispose"},
                    // A meal refused, or a farewell whose food finds no room: the corner's state
                    // follows the notice.
                    .replied = {"FeedPet", "PetDispose"},
                    .refusals = {"FundsErrorMount"},
                    .heard = [this](std::string_view, bool late) { FundsError(late); }});
}

// One given up on may find the lock waiting for what was asked since, whose answer is to come.
void PetManager::FundsError(bool late) {
  if (late && BlockPanel->Held()) {
    if (PetPanel->Shown()) ErrorText->Flash("Insufficient Funds!");
    return;
  }
  BlockPanelHide();
  FoodPnl->FundsError();
  // The inventory words it too, and sounds it, but beneath this screen.
  if (PetPanel->Shown()) ErrorText->Flash("Insufficient Funds!");
}

int PetManager::Loaded() const { return Service<MenuHub>().AlreadyBagdata ? 1 : 0; }

bool PetManager::Holds(int slot) const { return IsSlot(slot) && At(pets.slots, slot).species > 0; }

void PetManager::OpenPet() {
  BlockPanel->Ask("OpenPet", MountJeta{.Bagdataz = Loaded(), .MountLoader = AlreadLoadPet ? 1 : 0});
}

void PetManager::OpenPetData(const PetState& state, std::vector<Item> food, bool late) {
  // An answer that comes after the lock gave up finds the player gone on to something else: it
  // keeps what it tells, but opens nothing over the town.
  const bool awaited = BlockPanel->Awaits(*PetPanel);
  // A success given up on may find the lock waiting for what the player asked since, whose answer
  // is to come: letting go then would take a third request while that one is still out.
  const bool waits = late && BlockPanel->Held();
  DisposeBtn->SetInteractable(false);
  ConfirmPanel->Hide();
  isSelectedObj->Hide();
  if (awaited) PetPanel->Show();
  if (!waits) BlockPanelHide();
  RestdBtn->Hide();
  UsedBtn->Hide();
  FoodPnl->ClearFood();

  if (state.dispose) oldIntPet = 0;
  // A refused meal is answered with the pet as it was, and it has nothing to be glad of.
  // The meal asked since, when it is still out, is for its own answer to tell.
  const bool ate = !waits && IsSlot(fedSlot) && At(state.slots, fedSlot).species > 0 &&
                   At(state.slots, fedSlot).experience > fedExperience;
  const int ateSlot = waits ? 0 : std::exchange(fedSlot, 0);
  // A pet won in a battle since the tiles were built needs one of its own.
  const bool sameTiles =
      std::ranges::equal(pets.slots, state.slots, [](const KeptPet& a, const KeptPet& b) {
        return a.species == b.species && a.level == b.level;
      });
  pets = state;
  PetSelect = state.petSelect;
  if (AlreadLoadPet && sameTiles) {
    MoveUsedMark();
  } else {
    BuildTiles();
  }
  AlreadLoadPet = true;
  PetDataInconPos->GetObject().DestroyChildren();
  if (IsSlot(PetSelect)) oldIntPetSelect = PetSelect;

  const bool any =
      std::ranges::any_of(pets.slots, [](const KeptPet& kept) { return kept.species > 0; });
  noPetsTxt->Show(!any);
  petDetail->Show(false);
  // LoadPet moves the chosen mark from the tile shown before, so that one is not forgotten here.
  if (state.currentSelect > 0 && Holds(state.currentSelect)) {
    LoadPet(state.currentSelect);
    if (ate && ateSlot == state.currentSelect) Delight();
  }
  TakeAlong();
  FoodPnl->Load(std::move(food), Service<session::SyncedConfig>().PetFoodCost);
  if (state.openFood) FoodPnl->OpenFood();
}

void PetManager::BuildTiles() {
  PetBasketTrans->Clear();
  for (Ref<PetSlot>& tile : petSlotz) tile = {};
  for (int slot = 1; slot <= petSlotCount; ++slot) {
    const KeptPet& kept = At(pets.slots, slot);
    if (kept.species <= 0) continue;
    auto& tile = PetBasketTrans->Append<PetSlot>("items/pets/tile");
    tile.Level = kept.level;
    tile.PetId = kept.species;
    tile.Qty = kept.quantity;
    tile.Qlty = AtOr(session::spetQuality, kept.species, -1);
    tile.LoadStart();
    tile.clicked.Connect(this, [this, slot] { buttonListner(slot); });
    slot == PetSelect ? tile.UsedShow() : tile.UsedHide();
    At(petSlotz, slot) = tile;
  }
  // The free slots show how many more there is room for.
  for (int slot = 1; slot <= petSlotCount; ++slot) {
    if (At(pets.slots, slot).species <= 0) PetBasketTrans->Append("items/pets/socket");
  }
}

void PetManager::MoveUsedMark() {
  if (IsSlot(oldIntPetSelect) && At(petSlotz, oldIntPetSelect)) {
    At(petSlotz, oldIntPetSelect)->UsedHide();
  }
  if (IsSlot(PetSelect) && At(petSlotz, PetSelect)) At(petSlotz, PetSelect)->UsedShow();
}

void PetManager::LoadPet(int slot) {
  if (!Holds(slot)) return;
  if (IsSlot(oldIntPet) && At(petSlotz, oldIntPet)) At(petSlotz, oldIntPet)->SelectedHide();
  oldIntPet = slot;
  if (At(petSlotz, slot)) At(petSlotz, slot)->SelectedShow();
  CurrentSellect = slot;
  petDetail->Show();

  const KeptPet& kept = At(pets.slots, slot);
  ShowGrowth(
      *LevelInfo, *LevelInfoExp, *ExpSlider, kept.level,
      PetProgress(kept.level, kept.experience, Service<session::SyncedConfig>().Petexpansion));

  const bool inUse = slot == PetSelect;
  DisposeBtn->SetInteractable(!inUse);
  RestdBtn->Show(inUse);
  RestdBtn->SetInteractable(true);
  UsedBtn->Show(!inUse);
  UsedBtn->SetInteractable(true);
  isSelectedObj->Show(inUse);

  ShowPet(kept.species);
  ShowBonuses(*petStats, PetStats(Service<session::SyncedConfig>(), kept.species, kept.level));
  DetailName->SetText(std::string(AtOr(session::spetname, kept.species)));
  DetailInfo->SetText(std::string(AtOr(session::spetInfo, kept.species)));
  const int quality = AtOr(session::spetQuality, kept.species, -1);
  qualityTxt->Show(InRange(qualityTags, quality));
  if (InRange(qualityTags, quality)) {
    qualityTxt->SetText(std::string(At(qualityTags, quality).name));
    qualityTxt->SetBackground(fmt::format("ui/plate?main={}", At(qualityTags, quality).color));
  }
  FoodPnl->SetCanFeed(true);
}

void PetManager::ShowPet(int species) {
  Object& anchor = PetDataInconPos->GetObject();
  anchor.DestroyChildren();
  const avatar::Design design(GetRuntime().GetAssets(), "pets", species);
  if (!design) return;
  Object& pet = anchor.Instantiate("avatar/pet");
  pet.Part<Sprite>("pet").SetPicture(design.Picture());
  pet.Get<Animator>().Play(CloseMoves(design));
  shown = pet;
}

void PetManager::Delight() {
  if (!shown) return;
  shown->Get<Animator>().Play("Delight");
  Service<Audio>().Play("items/reward");
  const int species = At(pets.slots, CurrentSellect).species;
  // The pet that was glad, not whichever the picture shows by then.
  After(delightSeconds, [this, pet = shown, species] {
    if (!pet) return;
    pet->Get<Animator>().Play(
        CloseMoves(avatar::Design(GetRuntime().GetAssets(), "pets", species)));
  });
}

void PetManager::TakeAlong() {
  auto& hub = Service<MenuHub>();
  const Ref<EquipmentManager> bag = GetRuntime().GetWorld().FindByType<EquipmentManager>();
  if (IsSlot(PetSelect) && PetSelect != currentPetSelect) {
    currentPetSelect = PetSelect;
    currentPetId = At(pets.slots, PetSelect).species;
  } else if (PetSelect == 0 && currentPetSelect != 0) {
    currentPetSelect = 0;
    currentPetId = 0;
  } else if (!IsSlot(PetSelect)) {
    return;
  }
  if (hub.ownAvatar) hub.ownAvatar->ChangePet(currentPetId);
  if (bag) {
    bag->inventory.worn.PetId = currentPetId;
    bag->inventory.worn.PetLevel =
        currentPetSelect > 0 ? At(pets.slots, currentPetSelect).level : 0;
    bag->ReloadIcon();
  }
}

void PetManager::PetUsedEmit() {
  if (!Holds(CurrentSellect)) return;
  FoodPnl->ClearFood();
  UsedBtn->SetInteractable(false);
  BlockPanel->Ask("PetSelected",
                  PetSelected{.PetId = CurrentSellect, .SelectedId = 0, .Loaded = Loaded()});
}

void PetManager::RestUsedEmit() {
  if (!Holds(CurrentSellect)) return;
  FoodPnl->ClearFood();
  RestdBtn->SetInteractable(false);
  BlockPanel->Ask("PetSelected",
                  PetSelected{.PetId = 0, .SelectedId = CurrentSellect, .Loaded = Loaded()});
}

void PetManager::FeedEmit(const Item& food, int amount) {
  if (!Holds(CurrentSellect)) return;
  AlreadLoadPet = false;
  fedSlot = CurrentSellect;
  fedExperience = At(pets.slots, CurrentSellect).experience;
  BlockPanel->Ask("FeedPet", FoodFeed{.PetID = CurrentSellect,
                                      .FTypeClass = food.TypeClass,
                                      .FID = food.EquipmenId,
                                      .FSlot = food.Numb,
                                      .FQty = amount,
                                      .Loaded = Loaded()});
}

void PetManager::DisposeConfirm() {
  if (!Holds(CurrentSellect) || CurrentSellect == PetSelect) return;
  const KeptPet& kept = At(pets.slots, CurrentSellect);
  cPetSlot->Level = kept.level;
  cPetSlot->PetId = kept.species;
  cPetSlot->Qty = kept.quantity;
  cPetSlot->Qlty = AtOr(session::spetQuality, kept.species, -1);
  cPetSlot->LoadStart();
  const auto& config = Service<session::SyncedConfig>();
  const int refund = PetRefund(config.PetDisposalPer, kept.experience, config.PetDisposalAdd);
  cEquipmentSlot->Show(refund > 0);
  cEquipmentSlot->LoadStart({.TypeClass = Kind::PetFood,
                             .EquipmenId = refundFood,
                             .Quantity = refund,
                             .Quality = refundQuality});
  refundTxt->SetText(refund > 0 ? "It leaves you this food" : "It leaves nothing behind");
  ConfirmPanel->Show();
}

void PetManager::DisposalEmit() {
  ConfirmPanel->Hide();
  if (!Holds(CurrentSellect) || CurrentSellect == PetSelect) return;
  AlreadLoadPet = false;
  BlockPanel->Ask("PetDispose", PetInfo{.PetSlotID = CurrentSellect,
                                        .PetId = At(pets.slots, CurrentSellect).species,
                                        .Loaded = Loaded()});
}

void PetManager::ClosePet() {
  PetPanel->Hide();
  ConfirmPanel->Hide();
  FoodPnl->ClearFood();
}

}  // namespace craterwind::items
