// The referee: the battle server's authority over the one battle of its scene. It holds what all
// its parts share; each part runs one stage or one side of the battle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle_protocol/referee_port.h"
#include "battle_rules/map/wind_controll_fish.h"
#include "battle_rules/referee/ending.h"
#include "battle_rules/referee/impact.h"
#include "battle_rules/referee/opening.h"
#include "battle_rules/referee/roster.h"
#include "battle_rules/referee/rounds.h"
#include "battle_rules/referee/spawner.h"
#include "battle_rules/referee/tag_war.h"
#include "battle_rules/referee/volleys.h"
#include "battle_server/referee.h"
#include "battle_server/reports.h"
#include "battle_server/room_details.h"
#include "net/multiplayer/network_behaviour.h"
#include "terrain/collision_destroy_manager.h"

namespace craterwind::battle_rules {

class MapConnector;

namespace referee_message = battle_protocol::referee;

// It only ever moves forward.
enum class GameState { Waiting, Running, Decided, Finished };

// The backend's order to add a cannon or a medic to a war.
struct CaravanOrder {
  battle_protocol::Load kind;
  Vec2 position;
  bool facingRight;
  int team;
};

class GameplayManager final : public net::NetworkBehaviour, public battle_server::Referee {
 public:
  // The referee of the scene that the object is in; throws without one.
  static GameplayManager& Of(const Object& object);

  void FirstInitialize(std::shared_ptr<battle_server::RoomDetails> room,
                       battle_server::LobbyEvents& lobby) override;
  void warOverTime(int team) override;
  void SpawnCannonGeneral(Vec2 position, bool facingRight, int team) override;
  void SpawnMedicGeneral(Vec2 position, bool facingRight, int team) override;
  std::vector<float> StandingPlaces() const override;

  // Fires the first volley before it returns, and the others in time.
  void EndFire(Release release);
  // Settles one explosion.
  void BulletCollision(const Impact& impact);

  void DiedRecords(const std::string& deadMan, const std::string& killer) const;
  void RegisterItemEmit(const std::string& cid, int slot) const;

  const battle_server::RoomDetails& Room() const { return *roomDetails; }
  GameMode Mode() const { return Room().FightMode; }
  int ArenaId() const { return Room().ArenaId; }
  bool IsOn(GameMode mode, int map) const { return Mode() == mode && ArenaId() == map; }
  bool IsRoyal() const;
  bool IsEscort() const;
  bool IsTutorial() const { return IsOn(GameMode::Adventure, 0); }
  // The arena that is fought on ships: it has no craters, and its beam stands still.
  bool IsSeaArena() const { return IsOn(GameMode::Arena, 6); }
  const ServerData& Data() const { return *data; }
  MapConnector& Map() const;

  GameState gameState = GameState::Waiting;
  net::Endpoint<referee_message::Port> port{this};
  Bound<Object> BlockPoly{this, "BlockPoly"};
  Bound<WindControllFish> windMill{this, "windMill"};
  Bound<terrain::CollisionDestroyManager> CollsMan{this, "CollsMan"};

  // Every crater dug so far, for a player who comes later.
  std::vector<referee_message::CraterTarget> craters;

  Roster roster;
  // Goes to the backend with the outcome; a shot counts once, however many foes it strikes.
  battle_server::HitTally shotsHit;
  Spawner spawner{*this};
  Opening opening{*this};
  Rounds rounds{*this};
  TagWar tagWar;
  Ending ending{*this};

  // What the units of a war map follow.
  Signal<const CaravanOrder&> caravanOrdered;
  Signal<const Impact&> exploded;  // after the fighters have been hit
  Signal<MotorRB&> warFighterLoading;
  Signal<battle_server::ClientInstance&> playerLeft;

 private:
  void OnCreate() override;
  void OnTick() override;
  void SpawnMap();
  // The lobby raises these for every room.
  void LobbyNetwork_OnClientStarted(battle_server::RoomDetails& room,
                                    battle_server::ClientInstance& client);
  void LobbyNetwork_OnClientLeftRoom(battle_server::RoomDetails& room,
                                     battle_server::ClientInstance& client);

  const ServerData* data = nullptr;
  std::shared_ptr<battle_server::RoomDetails> roomDetails;
  Ref<MapConnector> mapConnector;
};

}  // namespace craterwind::battle_rules
