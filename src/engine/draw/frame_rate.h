// A screen that asks the window to draw it less often than the runtime steps.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::inline engine {

// <FrameRate perSecond="30"/>
// While awake, the window draws at most `perSecond` frames a second, and at once whenever the
// player or the window does something, so that a hover or a key press shows without waiting. For a
// screen whose motion is all loops that nobody steers, as the title's riders and sails: drawn half
// as often, they look much the same, and the frames that are not drawn cost nothing. The runtime
// still steps at its own rate; only drawing waits.
class FrameRate : public Behaviour {
 public:
  int perSecond = 30;

  // How many of the runtime's steps a drawn frame may stand for: 1 unless an awake one asks for
  // fewer frames than the runtime steps; of several, the fewest frames win.
  static int StepsAFrame(Runtime& runtime);

 private:
  void Read(Attributes& xml) override;
  void OnWake() override;
};

}  // namespace craterwind::inline engine
