#include "avatar/mount_sound_manager.h"

#include "engine/device/audio.h"
#include "engine/scene/element.h"
#include "engine/ui/widget.h"

namespace craterwind::avatar {

void MountSoundManager::Read(Attributes& xml) {
  xml.Read("Footstep1", Footstep1);
  xml.Read("Footstep2", Footstep2);
  xml.Read("MouthSound1", MouthSound1);
  xml.Read("MouthSound2", MouthSound2);
  xml.Read("MouthSound3", MouthSound3);
}

namespace {

// Whether a screen draws it, as the stable's stand or a room's podium does, where the screen
// stands, rather than the camera where it stands in the world.
bool OnAScreen(const Object& object) {
  for (const Object* at = object.Parent(); at != nullptr; at = at->Parent()) {
    if (at->Find<ui::Widget>() != nullptr) return true;
  }
  return false;
}

}  // namespace

void MountSoundManager::OnAnimationEvent(std::string_view event) {
  if (GetRuntime().IsServer()) return;
  // A town is wider than the window, and every walker's mount trots to the same clips. One on a
  // screen is heard as it is seen, wherever the world's view is.
  const auto play = [&](std::string_view sound) {
    auto& audio = Service<Audio>();
    if (OnAScreen(GetObject())) return audio.Play(sound);
    audio.PlayAt(GetObject().WorldPosition(), sound);
  };
  if (event == "Run1") play(Footstep1);
  if (event == "Run2") play(Footstep2);
  if (event == "Grawl") play(MouthSound1);
  if (event == "Breath") play(MouthSound2);
  if (event == "Breath2") play(MouthSound3);
  if (event == "DustInst") DustInst();
}

void MountSoundManager::DustInst() {
  constexpr float driftBack = 0.6f;
  constexpr int puffs = 3;
  if (PlayMan) {
    if (BattleType != 0 && PlayMan->alpha == 0) return;
    facingRight = PlayMan->scale.x > 0;
  }
  Dustrail->drift.x = facingRight ? -driftBack : driftBack;
  Dustrail->Burst(puffs);
}

}  // namespace craterwind::avatar
