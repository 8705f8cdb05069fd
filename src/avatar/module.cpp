#include "avatar/module.h"

#include "avatar/banner.h"
#include "avatar/char_manager.h"
#include "avatar/char_manager_pose.h"
#include "avatar/name_plate.h"
#include "engine/scene/world.h"

namespace craterwind::avatar {

void Install(Runtime& runtime) {
  runtime.Provide<AvatarRequests>();
  World& world = runtime.GetWorld();
  world.Define<PlayerData>("PlayerData");
  world.Define<MountSoundManager>("MountSoundManager");
  world.Define<NamePlate>("NamePlate");
  world.Define<CharManager>("CharManager");
  world.Define<CharManagerDm>("CharManagerDm");
  world.Define<CharManagerPose>("CharManagerPose");
  world.Define<BannerPlayer>("BannerPlayer");
  world.Define<PlayerBanner>("PlayerBanner");
  world.Define<BannerManager>("BannerManager");
  world.Define<GuildBanner>("GuildBanner");
}

}  // namespace craterwind::avatar
