/*
 * Runs the power bar on the screen from the bar's own rule: StartFiring arms it, ticks move it,
 * and Release or EndFiring empties it. Ticks come from outside or from TimerRoutine. The picture
 * is not cleared with the bar, which is how the next start knows the last shot's power.
 */
#include "battle_client/controls/power_meter.h"

#include "battle_client/hud/tutorial.h"
#include "battle_client/sounds.h"
#include "session/synced_config.h"

namespace craterwind::battle_client {
namespace {

constexpr float rangeMargin = 0.03f;  // room for the step by which the bar overshoots
constexpr float quietestStep = 0.35f;
constexpr float secondsAtTheTop = 0.1f;

}  // namespace

void PowerMeter::OnCreate() {
  bar.ShotSpeedMeter = Service<session::SyncedConfig>().ShotSpeedMeter;
}

void PowerMeter::StartFiring() {
  bar.Start();
  const float last = PowerImage->Fill();
  rePowerImage->SetFill(last);
  lastShotMark->layout.offset.x = last * rePowerImage->Box().size.x;
  lastShotMark->Show(last > 0);
}

void PowerMeter::TimerTick() {
  const common::PowerBar::Step step = bar.Tick();
  if (step == common::PowerBar::Step::None) return;
  // The step sounds louder as power grows: 0.35 when empty, 0.675 at half power.
  Play(step == common::PowerBar::Step::Rose ? sound::FullClip : sound::FullClip2,
       Lerp(quietestStep, 1, bar.PowerShot));
  PowerImage->SetFill(bar.PowerShot);
}

// With a step of 0.25 and a range of 0.6 it rises to 0.25, 0.5 and 0.75, pauses, then falls to
// 0.5, 0.25 and 0.
Routine PowerMeter::TimerRoutine() {
  while (bar.isStartFiring && !bar.firingBlock) {
    TimerTick();
    co_await Seconds(bar.ShotSpeedMeter);
  }
  co_await Seconds(secondsAtTheTop);
  while (bar.PowerShot > 0) {
    TimerTick();
    co_await Seconds(bar.ShotSpeedMeter);
  }
  bar.Stop();
}

float PowerMeter::Release() {
  // Read first, because Stop sets it to zero. A bar that was never started gives 0, without sound
  // or tutorial step.
  const float power = bar.PowerShot;
  if (bar.isStartFiring) {
    Play(sound::release);
    screen->tutorial->ShotFired();
  }
  bar.Stop();
  return power;
}

void PowerMeter::SetRange(float range) {
  bar.maxRange = range;
  BgShotImg->SetFill(range + rangeMargin);
}

}  // namespace craterwind::battle_client
