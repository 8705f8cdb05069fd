// Keeps the name plates of a walking scene apart: where two would be printed over each other, one
// of them hangs lower.
#pragma once

#include <span>
#include <vector>

#include "engine/scene/behaviour.h"

namespace craterwind::socket_modes {

// One plate, in world units. The townsfolk stand a little further back than the players, so their
// plates begin higher up.
struct PlateSpan {
  float left = 0;
  float right = 0;
  float top = 0;  // where it hangs from when it is not dropped
  float height = 0;
  float lastDrop = 0;
  bool own = false;
};

// How far below its own place each plate hangs: just under the plates that it would cover. The
// own plate stays where it is, and the others keep their places where they can, so that a
// passer-by's plate drops below a standing one's and does not swap with it halfway past.
std::vector<float> PlateDrops(std::span<const PlateSpan> plates);

// <NamePlateRows/>, once in the scene: it moves the plates of every avatar there.
class NamePlateRows : public Behaviour {
 private:
  void OnLateFrame() override;
};

}  // namespace craterwind::socket_modes
