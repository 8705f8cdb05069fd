/*
 * Binds one room to its scene and passes events on to the parts that handle them. FirstInitialize
 * must come before anything that asks for the room, mode or map, as those are read through
 * pointers it fills. From then on the lobby's events reach the spawner and the ending, ticks drive
 * the rounds and the tag war, and shots go out through EndFire and come back through
 * BulletCollision.
 */
#include "battle_rules/referee/gameplay_manager.h"

#include <utility>

#include "battle_rules/map/map_connector.h"
#include "battle_rules/map/wind_controll_fish.h"
#include "battle_rules/war/war_map.h"
#include "battle_server/reports.h"
#include "net/multiplayer/server_manager.h"
#include "terrain/collision_destroy_manager.h"

namespace craterwind::battle_rules {
namespace {

using battle_protocol::Load;
using battle_protocol::WarOverCode;
using battle_server::ClientInstance;
using battle_server::RoomDetails;

std::string MapTemplate(GameMode mode, int map) {
  switch (mode) {
    case GameMode::Arena:
      // Map 6 gives "battle/map/arena_6".
      return fmt::format("battle/map/arena_{}", map);
    case GameMode::Adventure:
      return fmt::format("battle/map/adventure_{}", map);
    case GameMode::LandWar:
      return fmt::format("battle/map/conquest_{}", map);
    case GameMode::LandCaravan:
      return fmt::format("battle/map/border_{}", map);
  }
  // Reached only by a mode outside the four above.
  return "battle/map/arena_1";
}

}  // namespace

GameplayManager& GameplayManager::Of(const Object& object) {
  // The first referee found under the scene's roots is taken, so a scene should hold just one.
  for (const Object* root : object.GetScene().Roots()) {
    if (auto* referee = root->Find<GameplayManager>()) return *referee;
  }
  Fail("{} is in a scene without a referee", object.Path());
}

void GameplayManager::OnCreate() { data = &Service<ServerData>(); }

void GameplayManager::FirstInitialize(std::shared_ptr<RoomDetails> room,
                                      battle_server::LobbyEvents& lobby) {
  // A second call is ignored; it would spawn another map and connect the lobby's events twice.
  if (roomDetails) return;
  // Stored first, because Room, Mode and ArenaId read it in the steps below.
  roomDetails = std::move(room);
  Log().Info("{}FirstInitialize Many{}", Room().FightType, static_cast<int>(Mode()));
  SpawnMap();
  // The war's opening starts after SpawnMap, so the map is already in place for it.
  if (IsWar(Mode())) Start(opening.StartWar());

  lobby.OnClientStarted.Connect(this, &GameplayManager::LobbyNetwork_OnClientStarted);
  lobby.OnClientLeftRoom.Connect(this, &GameplayManager::LobbyNetwork_OnClientLeftRoom);
}

void GameplayManager::LobbyNetwork_OnClientStarted(RoomDetails& room, ClientInstance& client) {
  // Rooms are compared by address, so another room with the same mode and map does not match.
  if (&room == roomDetails.get()) spawner.SpawnPlayer(client);
}

void GameplayManager::LobbyNetwork_OnClientLeftRoom(RoomDetails& room, ClientInstance& client) {
  if (&room == roomDetails.get()) ending.PlayerLeft(client);
}

void GameplayManager::SpawnMap() {
  Object& map = Server().Instantiate(MapTemplate(Mode(), ArenaId()), Here());
  mapConnector = map.Get<MapConnector>();
  CollsMan->Ddestroyer = mapConnector->destroyer;
  tagWar.Attach(mapConnector->BeamMiddle, mapConnector->TagCollider);
  // Spawned last, once the crater manager and the tag war hold this map's parts. Those parts may
  // be empty on a map that lacks them.
  Server().Spawn(map);
}

void GameplayManager::OnTick() {
  rounds.Tick();
  tagWar.Tick();
}

void GameplayManager::warOverTime(int team) {
  if (!IsWar(Mode())) return;
  port.Send(referee_message::ObsWarOver{
      Mode() == GameMode::LandWar ? WarOverCode::LandWarOver : WarOverCode::LandCaravanOver});
  ending.warOver(team);
}

void GameplayManager::SpawnCannonGeneral(Vec2 position, bool facingRight, int team) {
  // Creates nothing here: the order goes to whoever is connected to the signal.
  caravanOrdered.Emit({Load::Cannon, position, facingRight, team});
}

void GameplayManager::SpawnMedicGeneral(Vec2 position, bool facingRight, int team) {
  caravanOrdered.Emit({Load::Medic, position, facingRight, team});
}

// Gathers the x of each living cannon, medic and siege engine, in that order and unsorted. Cannons
// at 7 and -4 with a dead medic at 2 give 7, -4. Without a war map the list is empty.
std::vector<float> GameplayManager::StandingPlaces() const {
  std::vector<float> places;
  const auto* war = Map().GetObject().Find<WarMap>();
  if (war == nullptr) return places;
  for (const WarMap::Slots* slots : {&war->cannonMotor, &war->healthMotor}) {
    for (const Ref<CaravanMotor>& caravan : *slots) {
      // A slot may be empty or hold a dead caravan; neither takes up a place.
      if (caravan && !caravan->IsDead()) places.push_back(caravan->GetObject().WorldPosition().x);
    }
  }
  for (const Ref<SiegeMotor>& engine : war->siegeMotor) {
    if (engine && !engine->IsDead()) places.push_back(engine->GetObject().WorldPosition().x);
  }
  return places;
}

// The release is moved into the routine because later volleys need it after this call has
// returned.
void GameplayManager::EndFire(Release release) { Start(ShotFire(*this, std::move(release))); }

void GameplayManager::BulletCollision(const Impact& impact) { Settle(*this, impact); }

void GameplayManager::DiedRecords(const std::string& deadMan, const std::string& killer) const {
  Service<battle_server::Reports>().DiedRecords(Room(), deadMan, killer);
}

void GameplayManager::RegisterItemEmit(const std::string& cid, int slot) const {
  Service<battle_server::Reports>().RegisterItem(Room(), cid, slot);
}

bool GameplayManager::IsRoyal() const {
  // The fight type counts only in an arena; in other modes the same value does not make a battle
  // royal.
  return Mode() == GameMode::Arena && Room().FightType == battle_protocol::royalArena;
}

bool GameplayManager::IsEscort() const {
  return Mode() == GameMode::Adventure && battle_server::AdventureType(ArenaId()) == 1;
}

// Valid only after SpawnMap has set the connector.
MapConnector& GameplayManager::Map() const { return *mapConnector; }

}  // namespace craterwind::battle_rules
