#include "session/hub/module.h"

#include "engine/scene/world.h"
#include "session/hub/get_time.h"
#include "session/hub/menu_hub.h"
#include "session/hub/money_manager.h"
#include "session/hub/notice_board.h"
#include "session/hub/request_lock.h"
#include "session/hub/setting_manager.h"
#include "session/hub/shared_notice.h"

namespace craterwind::session {

void InstallHub(Runtime& runtime) {
  runtime.Provide<SharedNotice>(runtime);
  auto& hub = runtime.Provide<MenuHub>(runtime);
  hub.AddScreen("session/hub/notice_board");
  hub.AddScreen("session/hub/settings");

  World& world = runtime.GetWorld();
  world.Define<MenuManagerControl, AlarmManager, GetTime, MoneyManager, NoticeBoard, SettingManager,
               SoundManagerBg, TutorManager, UserInfoManager, RequestLock>();
}

}  // namespace craterwind::session
