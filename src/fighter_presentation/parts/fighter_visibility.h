// Fades an invisible fighter for its friends and hides it from all others.
#pragma once

#include "fighter_presentation/parts/fighter_part.h"

namespace craterwind::fighter_presentation {

// The opacity of the fighter for the player with that team and tag number.
float AlphaFor(const message::oAlphaPlayer& change, int viewerTeam, int viewerTagNumber);

class FighterVisibility final : public FighterPart {
 private:
  void OnCreate() override;
  void AlphaPlayer(const message::oAlphaPlayer& change);

  Bound<Object> RadarBase{this, "RadarBase"};
};

}  // namespace craterwind::fighter_presentation
