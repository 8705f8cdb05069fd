// Keeps the name plates of a walking scene apart: where two would be printed over each other, one
// of them hangs lower.
#pragma once

#include <limits>
#include <span>
#include <string>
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
  // The drop, below zero, that hangs it over its avatar's head; zero keeps it below the feet.
  float raised = 0;
  // How low it may hang where it stands, as the floor of all does.
  float floor = -std::numeric_limits<float>::infinity();
};

// How far below its own place each plate hangs: just under the plates that it would cover, or,
// where that would take it below `floor`, over its avatar's head (a drop below zero), and over
// the plates that hang there already. The own plate stays where it is, and the others keep their
// places where they can, so that a passer-by's plate drops below a standing one's and does not
// swap with it halfway past.
std::vector<float> PlateDrops(std::span<const PlateSpan> plates,
                              float floor = -std::numeric_limits<float>::infinity());

// <NamePlateRows keepAbove="menuDock hubDock" overHeads="3"/>, once in the scene: it moves the
// plates of every avatar there, and keeps each above the top of those widgets (the chat's corner,
// the hub's buttons) that stand under it, which would hide it; a plate that finds no room there
// hangs that far above its avatar's feet.
class NamePlateRows : public Behaviour {
 private:
  // A widget's span along x and its top, in world units.
  struct Cover {
    float left = 0;
    float right = 0;
    float top = 0;
  };

  void Read(Attributes& xml) override;
  void OnLateFrame() override;
  // Those that are there and laid out.
  std::vector<Cover> Covers();

  std::vector<std::string> keepAbove;
  float overHeads = 0;
  std::vector<Ref<Object>> covers;
};

}  // namespace craterwind::socket_modes
