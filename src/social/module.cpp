#include "social/module.h"

#include "engine/scene/world.h"
#include "social/chat/chat_manager.h"
#include "social/profile/profiles.h"
#include "social/shared/war_log_row.h"

namespace craterwind::social {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<BannerQueue, ChatManager, DestroyTrumphet, LogList>();
  world.Define<ProfileManager, Proposals>();
  runtime.Provide<Profiles>(runtime);
}

}  // namespace craterwind::social
