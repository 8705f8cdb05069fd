#include "session/hub/module.h"

#include "engine/scene/assets.h"
#include "engine/scene/world.h"
#include "engine/ui/widget.h"
#include "session/hub/ask_again.h"
#include "session/hub/get_time.h"
#include "session/hub/lock_word.h"
#include "session/hub/menu_hub.h"
#include "session/hub/money_manager.h"
#include "session/hub/notice_board.h"
#include "session/hub/request_lock.h"
#include "session/hub/setting_manager.h"
#include "session/hub/shared_notice.h"
#include "session/hub/shared_refusals.h"

namespace craterwind::session {

void InstallHub(Runtime& runtime) {
  runtime.Provide<SharedNotice>(runtime);
  runtime.Provide<SharedRefusals>(runtime);
  auto& hub = runtime.Provide<MenuHub>(runtime);
  hub.AddScreen("session/hub/notice_board");
  hub.AddScreen("session/hub/settings");

  World& world = runtime.GetWorld();
  world.Define<MenuManagerControl, AlarmManager, GetTime, MoneyManager, NoticeBoard, SettingManager,
               SoundManagerBg, TutorManager, UserInfoManager, RequestLock, AskAgain>();
  world.Define("LockWord", [] { return std::make_unique<LockWord>(); }, true);
  // The hub builds every screen with its scene, the largest part of the town's build, in steps
  // (MenuManagerControl); expanding their templates and reading their pictures can be done while
  // the scene loads.
  world.Foresee("MenuManagerControl", [&runtime, &hub] {
    std::vector<World::Chore> chores;
    for (const std::string& screen : hub.Screens()) {
      chores.emplace_back([&runtime, screen] {
        ui::Widget::ReadPicturesAhead(runtime, runtime.GetAssets().TemplateTree(screen));
      });
    }
    return chores;
  });
}

}  // namespace craterwind::session
