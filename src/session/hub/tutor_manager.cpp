/*
 * Redraws the whole guide from tutorNumb, the step that the backend last sent, so nothing depends
 * on which step came before.
 */
#include "session/hub/tutor_manager.h"

#include "engine/ui/button.h"
#include "session/network_client.h"

namespace craterwind::session {
namespace {

constexpr std::array handsOfSteps{0, 2, 3, 4, 5, 6, 7};
constexpr std::array<std::pair<int, int>, 3> hubHands{
    {{tutorial_step::shop, 2}, {tutorial_step::equip, 4}, {tutorial_step::arena, 5}}};

}  // namespace

void TutorManager::OnCreate() {
  for (const auto& [step, hand] : hubHands) {
    At(tHand, hand) = GetObject().Part(fmt::format("tHand{}", hand));
  }
  WelComeNote->Part<ui::Button>("welcomeBtn").clicked.Connect(this, &TutorManager::CloseWelcome);
  Service<NetworkClient>().On("TutorialEmit", this, [this](const net::Json& data) {
    tutorNumb = data.Int("tutorial");
    LoadStart();
  });
}

void TutorManager::LoadStart() {
  // Features' hands are hidden here too, since the loop over hubHands reaches only 2, 4 and 5. A
  // slot stays empty until its feature fills it, hence the check.
  for (const int hand : handsOfSteps) {
    if (At(tHand, hand)) At(tHand, hand)->Hide();
  }
  for (const auto& [step, hand] : hubHands) At(tHand, hand)->Show(step == tutorNumb);
  WelComeNote->Show(tutorNumb == tutorial_step::dungeon);
  ShowStage();
  // Last, so that a listener finds the hands, the note and the stage already set for the new step.
  stepShown.Emit();
}

void TutorManager::ShowStage() { tutorialStage->Show(tutorNumb == tutorial_step::dungeon); }

}  // namespace craterwind::session
