// Lifts the plate over a fighter clear of its neighbours' plates, so that a crowd stays readable,
// and keeps it within the view.
#pragma once

#include <span>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"

namespace craterwind::fighter_presentation {

// How far `plate` must rise to overlap none of `taken`. All are in world units, y up.
float LiftClearOf(Rect plate, std::span<const Rect> taken);

class FighterPlate;

// A service: every plate, in the order of its creation.
struct FighterPlates {
  std::vector<Ref<FighterPlate>> all;
};

// On the plate's canvas, whose first child is the plate: a fighter's, or a war unit's, which
// stand as close. It gives way only to older plates, so two never chase each other.
class FighterPlate final : public Behaviour {
 public:
  // The height in the world of the plate's top, where it settles among its neighbours.
  float Top() const;

 private:
  void OnCreate() override;
  void OnLateFrame() override;
  Routine KeepClear();
  bool Seen() const;
  void FindRoom();
  // Where the plate hangs at rest, unlifted.
  Rect RestingRoom() const;
  // How far along x, in world units, a plate of `width` must move from over the fighter to lie
  // within the main camera's view: a fighter near its edge had half a long guild's line beyond it.
  // It still hangs over the fighter, so one beyond the view keeps its plate out of sight.
  float ShiftIntoView(float width) const;

  Ref<ui::Canvas> canvas;
  Ref<ui::Widget> plate;

  // Where it hangs at rest, from its fighter, as measured at the last look: empty while it is
  // unseen, as making way for it would give it away.
  Rect resting;
  Rect room;  // where it stands this frame, empty with `resting`
  float wantedLift = 0;
  float lift = 0;
  float width = 0;  // in world units, as last measured
};

}  // namespace craterwind::fighter_presentation
