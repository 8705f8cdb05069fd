/*
 * Looks up the session's game mode in one table, and from that row and the map id gets the music,
 * the keys of the map's limits and the name of its view template. Music and limits are applied
 * before the template is checked, so they take hold even when the mode has no such map.
 */
#include "battle_client/join/battlefield.h"

#include "battle_client/hud/tutorial.h"
#include "battle_client/hud/wind_controll_border.h"
#include "engine/scene/assets.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"

namespace craterwind::battle_client {
namespace {

struct MapKind {
  std::string_view templates;
  std::string_view limitPrefix;
  std::string_view music;
};

// By game mode. One that is unknown plays in an arena, with no bounds of its own.
constexpr std::array<MapKind, 5> mapKinds{{
    {"arena", "?", "music/battle"},
    {"arena", "", "music/battle"},
    {"adventure", "d_", "music/adventure"},
    {"conquest", "c_", "music/war"},
    {"border", "c_", "music/war"},
}};

constexpr int tutorialMap = 0;

}  // namespace

void Battlefield::OnStart() {
  const auto& session = Service<session::UserAccountManager>();
  const MapKind kind = AtOr(mapKinds, session.GameMode, mapKinds.front());
  const int map = session.ArenaMapId;
  Service<Audio>().PlayMusic(kind.music);
  if (map == tutorialMap) screen->tutorial->HideControls();

  const auto& limits = Service<session::SyncedConfig>().MapLimit;
  // With mode 3 and map 12 the keys are "c_12_up" and "c_12_down".
  const std::string key = fmt::format("{}{}", kind.limitPrefix, map);
  // Each bound is looked up on its own; one without an entry keeps the value it had.
  if (const float* up = limits.Find(key + "_up")) limitMap->MaxMapYUp = *up;
  if (const float* down = limits.Find(key + "_down")) limitMap->MaxMapYDown = *down;

  const std::string view = fmt::format("maps/view/{}_{}", kind.templates, map);
  // Checked before the children are destroyed, so a missing template leaves the present ground
  // standing.
  if (!GetRuntime().GetAssets().HasXml("templates/" + view)) {
    return Log().Warn("Mode {} has no map {}", session.GameMode, map);
  }
  GetObject().DestroyChildren();
  GetObject().Instantiate(view);
  screen->WindController->AssignWindManager();
}

}  // namespace craterwind::battle_client
