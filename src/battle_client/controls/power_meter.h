// The power bar on the screen: the present power, the last shot's, and the weapon's range.
#pragma once

#include "battle_client/screen_part.h"
#include "common/power_bar.h"
#include "engine/ui/image.h"

namespace craterwind::battle_client {

class PowerMeter final : public ScreenPart {
 public:
  const common::PowerBar& Bar() const { return bar; }

  // The battle server has allowed the shot.
  void StartFiring();
  void TimerTick();
  // The player lets go: stops the bar and returns its power. The picture keeps it.
  float Release();
  void EndFiring() { bar.Stop(); }
  void ForceChange(float shotValue) { PowerImage->SetFill(shotValue); }
  void UpdateMeter(float shotValue) { ForceChange(shotValue); }
  // Runs a started bar up and down by the clock, where there is no server's tick to do it.
  Routine TimerRoutine();
  void SetRange(float range);
  // The last shot's mark, hidden until the first shot.
  void NameAhead() { lastShotMark->NameAhead(); }

 private:
  void OnCreate() override;

  common::PowerBar bar;
  Bound<ui::Image> PowerImage{this, "PowerImage"};
  Bound<ui::Image> rePowerImage{this, "rePowerImage"};
  Bound<ui::Image> BgShotImg{this, "BgShotImg"};
  Bound<ui::Widget> lastShotMark{this, "lastShotMark"};
};

}  // namespace craterwind::battle_client
