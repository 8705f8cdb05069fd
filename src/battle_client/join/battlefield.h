// Sets the stage for the session's mode and map: the pictures of the ground, its bounds, the music.
#pragma once

#include "battle_client/screen_part.h"
#include "fighter_presentation/camera/limit_map.h"

namespace craterwind::battle_client {

using fighter_presentation::LimitMap;

// The map goes below its object.
class Battlefield final : public ScreenPart {
 private:
  void OnStart() override;

  Bound<LimitMap> limitMap{this, "MainCamera"};
};

}  // namespace craterwind::battle_client
