// The turn battle's wind: it sets the battle's wind zone, which pushes every shot in flight on
// every client alike, and shows the new wind beside the last one, with the streaks and leaves of
// the map sped up with its strength.
#pragma once

#include <array>

#include "engine/draw/effects.h"
#include "engine/physics/body.h"
#include "engine/ui/text.h"

namespace craterwind::socket_modes {

// On the object of the wind zone: <Object id="WindManager"><ForceArea .../><WindControll/>.
class WindControll final : public Behaviour {
 public:
  // The strength is below 1; directions up to 5 blow to the right.
  void AssignWind(float WindF, int WindDirectc);

  float windforce = 0;   // as it came
  float WindDirect = 0;  // the zone's angle: 0 to the right, 180 to the left
  int WindPresentationint = 0;

 private:
  void OnStart() override;

  Bound<ForceArea> WindMill{this, "WindManager"};
  Bound<Object> WindEnterTrans{this, "WindEnterTrans"};
  Bound<ui::Text> WindText{this, "WindText"};
  Bound<Object> WinDirection{this, "WinDirection"};
  Bound<ui::Text> PrevWind{this, "PrevWind"};
  Bound<Object> PrevDirect{this, "PrevDirect"};
  Bound<Object> WindObject{this, "WindObject"};
  std::array<Bound<Particles>, 3> WindParticles{
      {{this, "WindParticles1"}, {this, "WindParticles2"}, {this, "WindParticles3"}}};
  std::array<Bound<Particles>, 3> LeaveParticles{
      {{this, "LeaveParticles1"}, {this, "LeaveParticles2"}, {this, "LeaveParticles3"}}};
};

}  // namespace craterwind::socket_modes
