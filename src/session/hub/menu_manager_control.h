// The hub of a menu scene: its buttons, its shared sounds, and the feature screens above it.
#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "session/hub/alarm_manager.h"
#include "session/hub/sound_manager_bg.h"
#include "session/hub/tutor_manager.h"
#include "session/hub/user_info_manager.h"

namespace craterwind::session {

// The widget of each has the id "open" and its name: "openArena".
enum class HubButton {
  Setting,
  PReward,  // rewards for purchases
  LReward,  // for levels
  SReward,  // for spending
  Reward,   // the daily one
  Conquest,
  GuildMode,  // the border war
  Rank,
  List,  // of friends
  Arena,
  Dungeons,
  Shop,
  Auction,
  Mail,
  Inventory,
  Mount,
  Guild,
  Smithy,
  Pet,
  Task,
  Turns,  // the turn battle
  City,   // the own guild's city
};

class MenuManagerControl : public Behaviour {
 public:
  Bound<AlarmManager> alarmManager{this, "hub"};
  Bound<TutorManager> tutorManager{this, "hub"};
  Bound<SoundManagerBg> soundManagerBg{this, "hub"};
  Bound<UserInfoManager> userInfo{this, "UserInfo"};
  // The panel that was opened last; may be empty.
  Ref<Object> CurrentPanel;

  // Shows the button, which is hidden until a feature offers it. A tap makes `panel` the current
  // one (unless it is empty), calls `open`, and switches to the feature's music if it has any.
  void Offer(HubButton button, const Tracked* owner, Ref<Object> panel, std::function<void()> open);
  bool Offers(HubButton button) const;
  // As if the player had tapped it, but silent; nothing for a button that nobody has offered.
  void Open(HubButton button);
  // Draws the feature that holds `panel` over every other, for a panel opened from another's;
  // gives its place before, to which `PutBack` returns it as the panel closes (-1: none moved).
  int BringForward(Object& panel);
  void PutBack(Object& panel, int place);
  void ShowChat() const;

  // A button plays its own click: these are for what follows from an event.
  void ClickClip() const { Play("ui/click"); }
  void CloseClip() const { Play("ui/close"); }
  void CreateClip() const { Play("ui/confirm"); }
  void LockClip() const { Play("session/hub/lock"); }
  void UnLockClip() const { Play("session/hub/unlock"); }
  void NotiStartClip() const { Play("ui/notify"); }
  void StartClip() const { Play("session/hub/start"); }
  void ClockClip() const { Play("session/hub/clock"); }
  void StandardClip() const { Play("ui/toggle"); }

 private:
  void OnCreate() override;
  // The feature, a child of `features`, that holds the panel; none for a panel outside them.
  Object* FeatureOf(Object& panel) const;
  void Play(std::string_view sound) const;

  Bound<Object> features{this, "features"};
};

}  // namespace craterwind::session
