// The base of the parts that turn buttons into fighter commands. They check neither cost nor state:
// the battle server does, and says when it refuses.
#pragma once

#include "battle_client/controls/power_meter.h"
#include "battle_client/screen_part.h"
#include "battle_client/sounds.h"
#include "engine/ui/button.h"

namespace craterwind::battle_client {

class ControlPart : public ScreenPart {
 protected:
  ui::Button& Button(std::string_view id) const { return GetObject().Part<ui::Button>(id); }

  template <class Command>
  void Wire(Signal<>& trigger, Command command, std::string_view sound = sound::command) {
    trigger.Connect(this, [this, command, sound] {
      screen->Send(command);
      Play(sound);
    });
  }

  // A button that is held while the power bar runs.
  template <class Begin, class End>
  void WireTrigger(ui::Button& button) {
    Wire(button.pressed, Begin{}, sound::ButtonClip);
    button.released.Connect(this, [this] { screen->Send(End{screen->power->Release()}); });
  }
};

}  // namespace craterwind::battle_client
