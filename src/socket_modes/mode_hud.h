// What a socket fighter asks of the manager of its mode: the turn battle's, the city's or the
// real-time scene's. Each manager is a behaviour on the object tagged "GameManager" that has this
// interface; the fighters know no manager by name.
#pragma once

#include <string_view>

#include "engine/core/ref.h"

namespace craterwind {
inline namespace engine {
class Object;
class Runtime;
}  // namespace engine
}  // namespace craterwind

namespace craterwind::socket_modes {

class ModeHud {
 public:
  // The bar's fraction, and the value written beside it.
  virtual void UpdateSP(float bar, float sp) = 0;
  virtual void UpdateHP(float bar, float hp) = 0;
  // The own fighter has begun to charge: the turn battle stops its clock.
  virtual void ShotStarted() {}
  // The own fighter's shot has gone: the turn battle disables the turn's controls, the simple
  // fighters' modes grey the fire button.
  virtual void ShotFired() {}
  // The turn battle's "Pass" button.
  virtual void PassTurn() {}
  // The own fighter touched the deadly zone. The turn battle passes the turn if its clock runs.
  virtual void Fell() {}
  // Any copy of a fighter of the real-time scene has died.
  virtual void FighterDied(std::string_view /*tag*/) {}
  // A simple fighter has been made: the managers of its modes keep it, and their cameras follow it.
  virtual void Adopt(Object& /*fighter*/) {}
  // While a control is held the map may not be dragged.
  virtual void DragCancel(bool /*cancel*/) {}
  // A press that the fighter itself turned down, where no backend decides it, and why.
  virtual void Declined(std::string_view /*why*/) {}

 protected:
  ~ModeHud() = default;
};

// A control of the HUD in the active scene, by its id, shown or not: a mode hides what it does not
// use, and may show it again.
Ref<Object> HudObject(const Runtime& runtime, std::string_view id);

}  // namespace craterwind::socket_modes
