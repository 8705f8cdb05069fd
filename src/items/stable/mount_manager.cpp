#include "items/stable/mount_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "avatar/icons.h"
#include "engine/animation/animator.h"
#include "engine/core/text.h"
#include "engine/device/audio.h"
#include "engine/scene/assets.h"
#include "engine/scene/world.h"
#include "items/inventory/equipment_manager.h"
#include "items/model/stats.h"
#include "items/widgets/stat_rows.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/hub/shared_refusals.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

using session::HubButton;
using session::MenuHub;
using session::NetworkClient;

// Only these are sold here; the dragons hatch from eggs.
constexpr int lastForSale = 2;
constexpr int firstDragon = 3;
constexpr int eggToMount = 2;

// A speed of 1.5 reads as 100, a jump of 10 as 100; the bars are full at twice that.
constexpr float speedOfHundred = 1.5f;
constexpr float jumpOfHundred = 10;
constexpr float fullBar = 200;
// Beside a bar, no more than four digits.
constexpr float mostShown = 9999;
// A pace is read in whole points, and the tables' tenths divided in floats fall a hair below the
// point that they mean (1.8 / 1.5 * 100 is 119.99999): far less than this is rounding, not pace.
constexpr float hair = 0.001f;

bool IsMount(int id) { return id >= 1 && id <= mountCount; }

}  // namespace

void MountManager::OnCreate() {
  Service<MenuHub>().Menu().Offer(HubButton::Mount, this, MountPanel, [this] { OpenMount(); });
  ui::ConnectClicks(*this, {{"closeMountBtn", &MountManager::CloseMount},
                            {"MountUsedBtn", &MountManager::MountUsedEmit},
                            {"MountRestBtn", &MountManager::MountRestEmit},
                            {"unlockBtn", &MountManager::MountUnlockOpen},
                            {"confirmUnlockBtn", &MountManager::MountUnlockConfirm}});
  GetObject().Part<ui::Button>("cancelUnlockBtn").clicked.Connect(this, [this] {
    UnlockConfirmPnl->Hide();
  });
  GetObject().Part<ui::Button>("skillBtn").clicked.Connect(this, [this] { SkillPanel->Show(); });
  GetObject().Part<ui::Button>("skillCloseBtn").clicked.Connect(this, [this] {
    SkillPanel->Hide();
  });
  FeedBtn->clicked.Connect(this, [this] { FoodPnl->OpenFood(); });
  FoodPnl->opened.Connect(this, [this](bool open) { FeedBtn->SetInteractable(!open); });
  // A tap hides or greys its button until the answer: without one, the give-up's word asks for
  // another.
  Blockpanel->unanswered.Connect(this, [this] {
    awaitingRide = false;
    if (MountPanel->Shown() && IsMount(CurrentSellect)) LoadPet(CurrentSellect, false);
  });
  FoodPnl->feed.Connect(this, &MountManager::FeedEmit);
  for (int id = 1; id <= mountCount; ++id) {
    auto& stall = GetObject().Part<ui::Button>(fmt::format("PetNav{}", id));
    stall.clicked.Connect(this, [this, id] { buttonListner(id); });
    stall.GetObject()
        .Part<ui::Image>(fmt::format("stallIcon{}", id))
        .SetPicture(avatar::MountIcon(GetRuntime().GetAssets(), id));
  }
  Listen();
}

void MountManager::Listen() {
  auto& link = Service<NetworkClient>();
  link.On("MountOpen", this, [this](const net::Json& data) {
    // It follows the notice that a mount is not for sale, or that a meal is refused.
    const bool late = Service<session::SharedRefusals>().Answered(
        *Blockpanel, {"OpenMount", "MountSelected", "FeedMount", "MountUnlock"});
    // All of it is read before any of it is shown.
    const MountState state = ReadMountState(data);
    const FedSlot fed = ReadFedSlot(data);
    auto& hub = Service<MenuHub>();
    const Ref<EquipmentManager> bag = GetRuntime().GetWorld().FindByType<EquipmentManager>();
    std::vector<Item> food =
        ReadFood(data, bag ? bag->inventory : Inventory{}, hub.AlreadyBagdata, Kind::MountFood);
    if (fed.slot > 0 && bag) {
      bag->inventory.WriteSlot(fed.slot, fed.item);
      // A hatched mount opens this screen over the inventory, which shows the meal on closing.
      bag->ReloadIcon();
    }
    if (fed.slot > 0 && bag && hub.AlreadyBagdata) {
      food = ReadFood(data, bag->inventory, true, Kind::MountFood);
    }
    OpenMountData(state, std::move(food), late);
  });
  link.On("MountActivated", this, [this](const net::Json& data) {
    MountActivated(data.Int("mountId"),
                   Service<session::SharedRefusals>().Answered(*Blockpanel, {"MountUnlock"}));
  });
  // A meal tapped again after a give-up waits for the first's answer: both would be eaten.
  Blockpanel->once = {"FeedMount"};
  Service<session::SharedRefusals>().Hear(
      *Blockpanel, {.requests = {"MountUnlock", "FeedMount"},
                    .successes = {"OpenMount", "MountSelected"},
                    // Not for sale, or a meal refused: the stable's state follows the notice.
                    .replied = {"MountUnlock", "FeedMount"},
                    .refusals = {"FundsErrorMount"},
                    .heard = [this](std::string_view, bool late) { FundsError(late); }});
  link.On("UpdateHatch", this, [this](const net::Json& data) {
    const int mountId = data.Int("mountId");
    // Hatched after the bag gave up and was closed: the stable keeps it, but opens nothing over
    // the town.
    const Ref<EquipmentManager> bag = GetRuntime().GetWorld().FindByType<EquipmentManager>();
    if (bag && !bag->Awaited()) {
      if (IsMount(mountId)) At(mounts, mountId).unlocked = 1;
      return;
    }
    Start(Hatched(mountId));
  });
}

Routine MountManager::Hatched(int mountId) {
  OpenMount();
  co_await Seconds(1);
  buttonListner(mountId);
  co_await Seconds(0.5f);
  // No request of the stable's is answered by this, and one may be out, as a ride tapped meanwhile.
  Unlocked(mountId);
}

int MountManager::Loaded() const { return Service<MenuHub>().AlreadyBagdata ? 1 : 0; }

void MountManager::BlockPanelHide() { Blockpanel->Release(); }

// A success given up on may find the lock waiting for what the player asked since, whose answer is
// to come: letting go then would take a third request while that one is still out.
void MountManager::LetGo(bool late) {
  if (!late || !Blockpanel->Held()) BlockPanelHide();
}

void MountManager::OpenMount() {
  Blockpanel->Ask("OpenMount",
                  MountJeta{.Bagdataz = Loaded(), .MountLoader = AlreadLoadMount ? 1 : 0});
}

void MountManager::OpenMountData(const MountState& state, std::vector<Item> food, bool late) {
  // An answer that comes after the lock gave up finds the player gone on to something else: it
  // keeps what it tells, but opens nothing over the town.
  const bool awaited = Blockpanel->Awaits(*MountPanel);
  FoodPnl->ClearFood();
  // Whether the ride asked for is still to be answered, by a later reply.
  const bool waits = late && Blockpanel->Held();
  LetGo(late);
  if (awaited) MountPanel->Show();
  // The answer to riding it; a first look at the mount one rides already celebrates nothing.
  const bool chosen = !waits && std::exchange(awaitingRide, false) &&
                      state.mountSelect != OldMount && state.mountSelect == state.currentSelect;
  const auto levelOf = [this](int id) { return IsMount(id) ? At(mounts, id).level : 0; };
  const int riddenLevel = levelOf(state.mountSelect);
  for (int id = 1; id <= mountCount; ++id) {
    const bool read = At(state.sent, id) && (state.isFeed || !AlreadLoadMount);
    if (read) At(mounts, id) = At(state.mounts, id);
  }
  // Riding hands the level to the inventory's stats, so it comes after the levels are read.
  if (state.mountSelect != OldMount || levelOf(state.mountSelect) != riddenLevel) {
    Ride(state.mountSelect);
  }
  MountSelect = state.mountSelect;

  for (int id = 1; id <= mountCount; ++id) {
    auto& tab = GetObject().Part(fmt::format("PetNav{}", id));
    tab.Part<ui::Text>(fmt::format("NamePet{}", id))
        .SetText(std::string(AtOr(session::petname, id)));
    tab.Part(fmt::format("MountUsedIndicator{}", id)).Show(id == MountSelect);
    tab.Part(fmt::format("PetLock{}", id)).Show(At(mounts, id).unlocked != 1);
  }
  AlreadLoadMount = true;
  LoadPet(state.currentSelect, state.levelUp || chosen);
  FoodPnl->Load(std::move(food), Service<session::SyncedConfig>().MountFoodCost);
  if (state.openFood) FoodPnl->OpenFood();
}

void MountManager::Ride(int mountId) {
  OldMount = mountId;
  const int level = IsMount(mountId) ? At(mounts, mountId).level : 0;
  const Ref<EquipmentManager> bag = GetRuntime().GetWorld().FindByType<EquipmentManager>();
  if (bag) {
    bag->inventory.worn.MountId = mountId;
    bag->inventory.worn.MountLevel = level;
    bag->ReloadIcon();
  }
  const auto& hub = Service<MenuHub>();
  if (hub.ownAvatar && hub.ownAvatar->Rig().mountId != mountId) {
    hub.ownAvatar->ReUpdateMount(mountId);
  }
}

void MountManager::buttonListner(int mountId) {
  FoodPnl->ClearFood();
  LoadPet(mountId, false);
}

void MountManager::LoadPet(int PetId, bool activated) {
  usedBadge->Hide();
  lockImage->Show();
  MountUsedBtn->Hide();
  MountRestBtn->Hide();
  SkillPanel->Hide();
  const int id = IsMount(PetId) ? PetId : 1;
  for (int tab = 1; tab <= mountCount; ++tab) {
    GetObject().Part<ui::Toggle>(fmt::format("PetNav{}", tab)).SetSilently(tab == id);
  }
  CurrentSellect = id;
  const RaisedMount& mount = At(mounts, id);

  DetailName->SetText(std::string(AtOr(session::petname, id)));
  DetailInfo->SetText(std::string(AtOr(session::petInfo, id)));
  ShowGrowth(*LevelInfo, *LevelInfoExp, *ExpSlider, mount.level,
             MountProgress(mount.level, mount.experience,
                           Service<session::SyncedConfig>().Mountexpansion));

  const bool unlocked = mount.unlocked == 1;
  const bool ridden = id == MountSelect;
  usedBadge->Show(ridden && unlocked);
  MountRestBtn->Show(ridden && unlocked);
  MountUsedBtn->Show(unlocked && !ridden);
  MountUsedBtn->SetInteractable(true);
  MountRestBtn->SetInteractable(true);
  ShowStand(id, activated);
  ShowLock(id);
  ShowPace(id);
  ShowSkill(id);
  ShowStats(id);
  FoodPnl->SetCanFeed(unlocked);
}

void MountManager::ShowStand(int mountId, bool activated) {
  Object& anchor = PetPose->GetObject();
  anchor.DestroyChildren();
  auto& posed = anchor.Instantiate("avatar/doll").Get<avatar::CharManagerPose>();
  posed.IStartPose(mountId);
  stand = posed;
  if (!activated || !posed.Manim) return;
  posed.Manim->Play("Rearing");
  Celebrate();
}

void MountManager::Celebrate() {
  levelUpRays->Show();
  Service<Audio>().Play("items/reward");
  After(1.6f, [this] { levelUpRays->Hide(); });
}

void MountManager::ShowLock(int mountId) {
  const RaisedMount& mount = At(mounts, mountId);
  const bool unlocked = mount.unlocked == 1;
  UnlockPanel->Hide();
  lockImage->Show(!unlocked);
  FeedBtn->Show(unlocked);
  FeedBtn->SetInteractable(!FoodPnl->IsOpen());
  lockHint->Show(!unlocked);
  if (unlocked) return;

  const auto& config = Service<session::SyncedConfig>();
  // The price lists stop before the last mount, which is then not for sale.
  const int price = AtOr(config.MountPrice, mountId);
  const int currency = AtOr(config.MountPriceType, mountId, -1);
  const bool forSale = mountId <= lastForSale && price > 0 && !CurrencyPicture(currency).empty();
  UnlockPanel->Show(forSale);
  unlockPrice->Set(price, currency);
  confirmPrice->Set(price, currency);
  if (forSale) {
    lockHint->SetText("Unlock it to ride it");
  } else if (mountId >= firstDragon && mountId - eggToMount < std::ssize(session::EggName)) {
    lockHint->SetText(
        fmt::format("Hatches from the {}", At(session::EggName, mountId - eggToMount)));
  } else {
    lockHint->SetText("Not for sale");
  }
}

void MountManager::ShowPace(int mountId) {
  const auto& config = Service<session::SyncedConfig>();
  // The numbers come from the backend's tables: any that no bar could show is held at its ends,
  // and one that is no number at all reads as none.
  const auto shown = [](float value) {
    return std::isfinite(value) ? std::clamp(std::floor(value + hair), 0.0f, mostShown) : 0.0f;
  };
  const float speed = shown(AtOr(config.MountSpeed, mountId) / speedOfHundred * 100);
  const float jump = shown(AtOr(config.MountJump, mountId) * jumpOfHundred);
  SpeedBar->SetSilently(speed / fullBar);
  JumpBar->SetSilently(jump / fullBar);
  SpeedTxt->SetText(fmt::format("{}", static_cast<int>(speed)));
  JumpTxt->SetText(fmt::format("{}", static_cast<int>(jump)));
}

void MountManager::ShowSkill(int mountId) {
  skillName->SetText(std::string(AtOr(session::MskillName, mountId)));
  SkillPanel->Part<ui::Text>("skillDetailName")
      .SetText(std::string(AtOr(session::MskillName, mountId)));
  SkillPanel->Part<ui::Text>("skillDetailDesc")
      .SetText(std::string(AtOr(session::MskillDesc, mountId)));
  const std::string picture = fmt::format("fighter/skill/mount_{}", mountId);
  const bool known = GetRuntime().GetAssets().HasPicture(picture);
  skillIcon->SetPicture(known ? picture : "");
  SkillPanel->Part<ui::Image>("skillDetailIcon").SetPicture(known ? picture : "");
}

void MountManager::ShowStats(int mountId) {
  ShowBonuses(*mountStats, MountStats(Service<session::SyncedConfig>(), mountId,
                                      std::max(At(mounts, mountId).level, 1)));
}

void MountManager::MountActivated(int mountId, bool late) {
  LetGo(late);
  Unlocked(mountId);
}

void MountManager::Unlocked(int mountId) {
  Service<Audio>().Play("session/hub/unlock");
  if (!IsMount(mountId)) return;
  At(mounts, mountId).unlocked = 1;
  GetObject().Part(fmt::format("PetLock{}", mountId)).Hide();
  LoadPet(mountId, true);
}

// One given up on may find the lock waiting for what was asked since, whose answer is to come.
void MountManager::FundsError(bool late) {
  if (late && Blockpanel->Held()) {
    if (MountPanel->Shown()) ErrorText->Flash("Insufficient Funds!");
    return;
  }
  BlockPanelHide();
  FoodPnl->FundsError();
  // The inventory words it too, and sounds it, but beneath this screen.
  if (MountPanel->Shown()) ErrorText->Flash("Insufficient Funds!");
}

// The question takes the place of the skill's card, which would else wait behind it.
void MountManager::MountUnlockOpen() {
  SkillPanel->Hide();
  UnlockConfirmPnl->Show();
}

void MountManager::MountUnlockConfirm() {
  UnlockConfirmPnl->Hide();
  Blockpanel->Ask("MountUnlock", MountSelected{.MountId = CurrentSellect, .Loaded = 0});
}

void MountManager::MountUsedEmit() {
  if (At(mounts, CurrentSellect).unlocked != 1) return;
  MountUsedBtn->Hide();
  awaitingRide = true;
  Blockpanel->Ask("MountSelected", MountSelected{.MountId = CurrentSellect, .Loaded = Loaded()});
}

void MountManager::MountRestEmit() {
  MountRestBtn->Hide();
  Blockpanel->Ask("MountSelected", MountSelected{.MountId = 0, .Loaded = Loaded()});
}

void MountManager::FeedEmit(const Item& food, int amount) {
  if (At(mounts, CurrentSellect).unlocked != 1) return;
  AlreadLoadMount = false;
  Blockpanel->Ask("FeedMount", FoodFeed{.PetID = CurrentSellect,
                                        .FTypeClass = food.TypeClass,
                                        .FID = food.EquipmenId,
                                        .FSlot = food.Numb,
                                        .FQty = amount,
                                        .Loaded = Loaded()});
}

void MountManager::CloseMount() {
  MountPanel->Hide();
  UnlockConfirmPnl->Hide();
  FoodPnl->ClearFood();
}

}  // namespace craterwind::items
