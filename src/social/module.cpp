#include "social/module.h"

#include "engine/scene/world.h"
#include "social/chat/chat_manager.h"

namespace craterwind::social {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<BannerQueue, ChatManager, DestroyTrumphet>();
}

}  // namespace craterwind::social
