// A socket fighter's map marker: a coloured pin under its marker holder, which only the scope
// camera's radar shows. Teams pick the colour in the turn battle and the real-time scene, guilds in
// the city.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace craterwind::socket_modes {

// Beside the fighter's HpLife, which keeps it. The holder is the fighter's child "RadarBase".
// <HitBomb BattleType="1" TeamId="1" GuildId="" RedRadar="socket_modes/radar_red" .../>
class HitBomb : public Behaviour {
 public:
  int BattleType = 1;  // 1 turn battle, 2 real-time socket scene, 3 city
  int TeamId = 1;
  std::string GuildId;  // the fighter's, in the city
  int MyColor = 1;

  // Places this fighter's marker; a team or a mode without a colour gets none.
  void RadarOn();

 private:
  void Read(Attributes& xml) override;

  Bound<Object> RadarBase{this, "RadarBase"};
  std::string RedRadar = "socket_modes/radar_red";
  std::string BlueRadar = "socket_modes/radar_blue";
  std::string GreenRadar = "socket_modes/radar_green";
  std::string YellowRadar = "socket_modes/radar_yellow";
};

}  // namespace craterwind::socket_modes
