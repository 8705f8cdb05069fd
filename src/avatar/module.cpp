/*
 * Makes the avatar code available to a runtime: Install provides AvatarRequests first, then
 * defines the avatar behaviours, from PlayerData to FlagManager, in that same runtime's world.
 */
#include "avatar/module.h"

#include "avatar/banner.h"
#include "avatar/char_manager.h"
#include "avatar/char_manager_pose.h"
#include "avatar/flag_manager.h"
#include "avatar/name_plate.h"
#include "engine/scene/world.h"

namespace craterwind::avatar {

void Install(Runtime& runtime) {
  runtime.Provide<AvatarRequests>();
  World& world = runtime.GetWorld();
  world
      .Define<PlayerData, MountSoundManager, NamePlate, CharManager, CharManagerDm, CharManagerPose,
              BannerPlayer, PlayerBanner, BannerManager, GuildBanner, FlagManager>();
}

}  // namespace craterwind::avatar
