/*
 * Ties small behaviours to the moments the engine reports to them: creation, waking, sleeping and
 * an animation's events. A sound that must stop early is played with the behaviour as its owner,
 * and Stop later finds it by that owner.
 */
#include "fighter_presentation/effects.h"

#include "engine/device/audio.h"
#include "engine/scene/element.h"

namespace craterwind::fighter_presentation {

void SelfDestruct::Read(Attributes& xml) { xml.Read("selfdestruct_in", selfdestruct_in); }

void SelfDestruct::OnCreate() {
  if (selfdestruct_in != 0) After(selfdestruct_in, [this] { GetObject().Destroy(); });
}

void WakeSound::Read(Attributes& xml) {
  sound = xml.Get("sound");
  xml.Read("whileShown", whileShown);
}

// Without an owner the sound is left to run out, even after the object has gone.
void WakeSound::OnWake() { Service<Audio>().Play(sound, 1, whileShown ? this : nullptr); }

void WakeSound::OnSleep() {
  if (whileShown) Service<Audio>().Stop(*this);
}

void WagonManager::Read(Attributes& xml) { xml.Read("WagonClip", WagonClip); }

void WagonManager::RunSound() {
  Service<Audio>().PlayAt(GetObject().WorldPosition(), WagonClip, 1, this);
}

void WagonManager::StopSound() { Service<Audio>().Stop(*this); }

void WagonManager::OnAnimationEvent(std::string_view event) {
  if (event == "RunSound") RunSound();
  if (event == "StopSound") StopSound();
}

}  // namespace craterwind::fighter_presentation
