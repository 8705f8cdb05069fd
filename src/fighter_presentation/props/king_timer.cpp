/*
 * Counts down on the battle server and shows the rounded seconds above an object on clients. Both
 * sides first detach the label; from then on OnFrame moves it on a client and lowers the shared
 * timeLeft on the server. OnValuesChanged writes that value into the text.
 */
#include "fighter_presentation/props/king_timer.h"

#include <algorithm>
#include <string>

#include "engine/scene/element.h"
#include "engine/ui/text.h"

namespace craterwind::fighter_presentation {
namespace {

constexpr float catchUpSeconds = 0.05f;

}  // namespace

void KingTimer::Read(Attributes& xml) {
  xml.Read("timeLeft", seconds);
  xml.Read("offset", offset);
}

void KingTimer::TimerComplete() {
  // Stopped before the signal, so that OnFrame does not complete the timer again.
  StopTimer();
  if (followed) OnTimerComplete.Emit(*followed);
}

void KingTimer::OnStartServer() {
  port.Edit().timeLeft = seconds;
  Detach();
}

void KingTimer::OnStartClient() {
  Detach();
  OnValuesChanged();
}

// As a root it faces the camera, however the object below it tilts and turns.
void KingTimer::Detach() {
  // Taken while the label still hangs below the object, before its parent is dropped.
  followed = GetNetworkObject();
  Object& label = GetObject();
  label.SetParent(nullptr, Keep::World);
  label.angle = 0;
  label.scale.x = std::abs(label.scale.x);
  initialized = running = true;
}

void KingTimer::OnValuesChanged() {
  GetObject()
      .Part<ui::Text>("timeText")
      .SetText(std::to_string(RoundToInt(port.Values().timeLeft)));
}

void KingTimer::OnFrame() {
  // A root does not go when the followed object does, so it removes itself.
  if (initialized && !followed) return GetObject().Destroy();
  if (!running || !Spawned()) return;
  if (IsClient()) {
    Vec2& position = GetObject().position;
    const Vec2 target = followed->GetObject().WorldPosition() + Vec2{0, offset};
    // A frame of 0.01 s closes a fifth of the gap.
    position = Lerp(position, target, FrameSeconds() / catchUpSeconds);
    return;
  }
  const float left = std::max(port.Values().timeLeft - FrameSeconds(), 0.0f);
  port.Edit().timeLeft = left;
  if (left == 0) TimerComplete();
}

}  // namespace craterwind::fighter_presentation
