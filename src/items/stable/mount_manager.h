// The stable: the six mounts side by side, the chosen one on its stand, and what can be done with
// it. Every action is a request; "MountOpen" and "MountActivated" redraw the screen.
#pragma once

#include <array>

#include "avatar/char_manager_pose.h"
#include "engine/ui/notice.h"
#include "engine/ui/slider.h"
#include "items/model/creatures.h"
#include "items/widgets/food_tray.h"
#include "session/hub/request_lock.h"

namespace craterwind::items {

class EquipmentManager;

// The payloads of requests.
struct MountJeta {
  int Bagdataz = 0;  // 1 while the client holds a fresh bag
  int MountLoader = 0;
  CRATERWIND_KEYS(Bagdataz, MountLoader);
};
struct MountSelected {
  int MountId = 0;
  int Loaded = 0;
  CRATERWIND_KEYS(MountId, Loaded);
};
struct FoodFeed {
  int PetID = 0;  // the mount, or the pet's slot
  Kind FTypeClass = Kind::None;
  int FID = 0;
  int FSlot = 0;
  int FQty = 0;
  int Loaded = 0;
  CRATERWIND_KEYS(PetID, FTypeClass, FID, FSlot, FQty, Loaded);
};

// On the object named "MountScript" and tagged "MountManager".
class MountManager : public Behaviour {
 public:
  // From the hub and the inventory's button; the inventory's mount follows every reply.
  void OpenMount();
  // `late` when the request that it answers was given up on; see SharedRefusals.
  void OpenMountData(const MountState& state, std::vector<Item> food, bool late = false);
  // The answer to an unlock. `late` when its request was given up on; see SharedRefusals.
  void MountActivated(int mountId, bool late = false);
  // `late` when its request was given up on; see SharedRefusals.
  void FundsError(bool late = false);
  // A tab was tapped.
  void buttonListner(int mountId);
  void CloseMount();

  int CurrentSellect = 1;
  int MountSelect = 0;

 private:
  void OnCreate() override;
  void Listen();
  Routine Hatched(int mountId);
  // Shows the mount as newly the player's, as an unlock's answer and a hatching do.
  void Unlocked(int mountId);

  void LoadPet(int PetId, bool activated);
  void ShowStand(int mountId, bool activated);
  void ShowPace(int mountId);
  void ShowStats(int mountId);
  void ShowSkill(int mountId);
  void ShowLock(int mountId);
  void Celebrate();

  void MountUnlockOpen();
  void MountUnlockConfirm();
  void MountUsedEmit();
  void MountRestEmit();
  void FeedEmit(const Item& food, int amount);
  void BlockPanelHide();
  // At a success; `late` when the request that it answers was given up on.
  void LetGo(bool late);
  // Gives the own avatars and the inventory's model the mount that is ridden now.
  void Ride(int mountId);
  int Loaded() const;

  Bound<Object> MountPanel{this, "MountPanel"};
  Bound<ui::Stage> PetPose{this, "PetPose"};
  Bound<Object> lockImage{this, "lockImage"};
  Bound<Object> usedBadge{this, "usedBadge"};
  Bound<Object> levelUpRays{this, "levelUpRays"};
  Bound<ui::Text> DetailName{this, "DetailName"};
  Bound<ui::Text> DetailInfo{this, "DetailInfo"};
  Bound<ui::Text> LevelInfo{this, "LevelInfo"};
  Bound<ui::Text> LevelInfoExp{this, "LevelInfoExp"};
  Bound<ui::Slider> ExpSlider{this, "ExpSlider"};
  Bound<ui::Slider> SpeedBar{this, "SpeedBar"};
  Bound<ui::Text> SpeedTxt{this, "SpeedTxt"};
  Bound<ui::Slider> JumpBar{this, "JumpBar"};
  Bound<ui::Text> JumpTxt{this, "JumpTxt"};
  Bound<ui::Widget> mountStats{this, "mountStats"};
  Bound<ui::Image> skillIcon{this, "skillIcon"};
  Bound<ui::Text> skillName{this, "skillName"};
  Bound<Object> SkillPanel{this, "SkillPanel"};
  Bound<ui::Button> MountUsedBtn{this, "MountUsedBtn"};
  Bound<ui::Button> MountRestBtn{this, "MountRestBtn"};
  Bound<ui::Button> FeedBtn{this, "FeedBtn"};
  Bound<Object> UnlockPanel{this, "UnlockPanel"};
  Bound<PriceTag> unlockPrice{this, "unlockPrice"};
  Bound<ui::Text> lockHint{this, "lockHint"};
  Bound<Object> UnlockConfirmPnl{this, "UnlockConfirmPnl"};
  Bound<PriceTag> confirmPrice{this, "confirmPrice"};
  Bound<FoodTray> FoodPnl{this, "FoodPnl"};
  Bound<session::RequestLock> Blockpanel{this, "Blockpanel"};
  Bound<ui::Notice> ErrorText{this, "ErrorText"};

  std::array<RaisedMount, mountCount + 1> mounts{};
  bool AlreadLoadMount = false;
  bool awaitingRide = false;  // until the answer to "MountSelected" for a mount
  int OldMount = 0;
  Ref<avatar::CharManagerPose> stand;
};

}  // namespace craterwind::items
