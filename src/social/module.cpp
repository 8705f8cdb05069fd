#include "social/module.h"

#include "engine/scene/world.h"
#include "session/hub/menu_hub.h"
#include "social/boards/rank_manager.h"
#include "social/chat/chat_manager.h"
#include "social/profile/profiles.h"
#include "social/shared/war_log_row.h"

namespace craterwind::social {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<BannerQueue, ChatManager, DestroyTrumphet, LogList>();
  world.Define<ProfileManager, Proposals, RankMark, RankManager, RankListManager,
               CRankListManager>();
  runtime.Provide<Profiles>(runtime);
  runtime.Service<session::MenuHub>().AddScreen("social/boards/screen");
}

}  // namespace craterwind::social
