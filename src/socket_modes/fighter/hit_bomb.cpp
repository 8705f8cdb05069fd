/*
 * Picks one marker picture for a fighter and instantiates it under its marker holder, by team in
 * modes 1 and 2 and by guild in mode 3.
 */
#include "socket_modes/fighter/hit_bomb.h"

#include "battle_protocol/vocabulary.h"
#include "engine/scene/element.h"
#include "session/user_account_manager.h"
#include "socket_modes/fighter/fighter_rules.h"

namespace craterwind::socket_modes {

void HitBomb::Read(Attributes& xml) {
  xml.Read("BattleType", BattleType);
  xml.Read("TeamId", TeamId);
  xml.Read("GuildId", GuildId);
  xml.Read("MyColor", MyColor);
  xml.Read("RedRadar", RedRadar);
  xml.Read("BlueRadar", BlueRadar);
  xml.Read("GreenRadar", GreenRadar);
  xml.Read("YellowRadar", YellowRadar);
}

void HitBomb::RadarOn() {
  const std::string* marker = nullptr;
  using Mode = socket_modes::BattleType;  // the member of that name is its number
  // A number outside 1 to 3 matches neither branch below, so the marker stays null and nothing is
  // placed.
  const auto mode = static_cast<Mode>(BattleType);
  if (mode == Mode::Turn || mode == Mode::RealTime) {
    if (TeamId == battle_protocol::redTeam) marker = &RedRadar;
    if (TeamId == battle_protocol::blueTeam) marker = &BlueRadar;
  } else if (mode == Mode::City) {
    // The colour is relative to the local player: the same fighter is green to its own guild and
    // red to others.
    marker = GuildId == Service<session::UserAccountManager>().MyGuildId ? &GreenRadar : &RedRadar;
  }
  if (marker != nullptr) RadarBase->Instantiate(*marker);
}

}  // namespace craterwind::socket_modes
