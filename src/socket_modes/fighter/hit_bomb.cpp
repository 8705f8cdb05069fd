#include "socket_modes/fighter/hit_bomb.h"

#include "engine/scene/element.h"
#include "session/user_account_manager.h"

namespace craterwind::socket_modes {
namespace {

enum BattleKind { turnBattle = 1, realTimeScene = 2, city = 3 };
enum Team { redTeam = 1, blueTeam = 2 };

}  // namespace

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
  if (BattleType == turnBattle || BattleType == realTimeScene) {
    if (TeamId == redTeam) marker = &RedRadar;
    if (TeamId == blueTeam) marker = &BlueRadar;
  } else if (BattleType == city) {
    marker = GuildId == Service<session::UserAccountManager>().MyGuildId ? &GreenRadar : &RedRadar;
  }
  if (marker != nullptr) RadarBase->Instantiate(*marker);
}

}  // namespace craterwind::socket_modes
