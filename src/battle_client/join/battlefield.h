// Sets the stage for the session's mode and map: the pictures of the ground, its bounds, the music.
#pragma once

#include "battle_client/camera/limit_map.h"
#include "battle_client/screen_part.h"

namespace craterwind::battle_client {

// The map goes below its object.
class Battlefield final : public ScreenPart {
 private:
  void OnStart() override;

  Bound<LimitMap> limitMap{this, "MainCamera"};
};

}  // namespace craterwind::battle_client
