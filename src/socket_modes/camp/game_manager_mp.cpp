#include "socket_modes/camp/game_manager_mp.h"

#include "avatar/profile_taps.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"
#include "session/user_account_manager.h"

namespace craterwind::socket_modes {
namespace {

constexpr int mapCount = 7;

}  // namespace

void GameManagerMP::Read(Attributes& xml) {
  if (int map = 0; xml.Read("map", map)) fixedMap = map;
}

void GameManagerMP::OnCreate() {
  // A battle leaves its own map's id behind. After the tutorial that is 0, with which the own
  // avatar would never report its position.
  int& map = Service<session::UserAccountManager>().ArenaMapId;
  map = fixedMap.value_or(map);
  BlockPanel->Show();
  BattleMapPos->Instantiate(fmt::format("camp/maps/{}", map >= 0 && map < mapCount ? map : 0));
}

void GameManagerMP::Welcome(Object& player) {
  MyPlayer = player;
  cam->player = player;
  BlockPanel->Hide();
}

void GameManagerMP::OnFrame() { avatar::ViewTappedProfile(GetRuntime()); }

void GameManagerMP::AssignName() const {
  gauges->Show();
  gauges->Part<ui::Text>("tmpName").SetText(charName);
}

void GameManagerMP::ShowGauge(std::string_view kind, float fill, float remaining) const {
  gauges->Show();
  gauges->Part<ui::Slider>(fmt::format("{}Image", kind)).Set(fill);
  gauges->Part<ui::Text>(fmt::format("{}Text", kind)).SetText(Shortest(remaining));
}

}  // namespace craterwind::socket_modes
