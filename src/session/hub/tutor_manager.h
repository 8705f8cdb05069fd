// The tutorial guide: the welcome note, and the hands that point at what to tap next.
#pragma once

#include <array>

#include "engine/core/signal.h"
#include "engine/scene/behaviour.h"

namespace craterwind::session {

// The values of tutorNumb; any later one means that the tutorial is over.
namespace tutorial_step {
inline constexpr int dungeon = 0;
inline constexpr int shop = 1;
inline constexpr int equip = 2;
inline constexpr int arena = 3;
}  // namespace tutorial_step

class TutorManager : public Behaviour {
 public:
  int tutorNumb = -1;
  // The hub has hands 2, 4 and 5. A feature puts its own in (3 the shop's, 6 and 7 the arena's),
  // made from the template "session/hub/hand", and each new step hides them.
  std::array<Ref<Object>, 10> tHand;
  // After each LoadStart: a feature takes down what it shows of a step that has ended.
  Signal<> stepShown;

  void LoadStart();
  // The pointer to the first dungeon; nothing at any later step. The welcome note comes only with
  // a step, as the town is entered: once read, it is not brought back by a return from a screen.
  void ShowStage();
  void CloseWelcome() { WelComeNote->Hide(); }
  bool WelcomeShown() const { return WelComeNote->Shown(); }

 private:
  void OnCreate() override;

  Bound<Object> WelComeNote{this, "WelComeNote"};
  Bound<Object> tutorialStage{this, "tutorialStage"};
};

}  // namespace craterwind::session
