// Where the lobby ends and the battle rules begin.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/signal.h"

namespace craterwind::battle_server {

class ClientInstance;
struct RoomDetails;

// The scenes that a room's `ScenId` chooses from. One is enough: the referee picks the map.
inline constexpr std::array<std::string_view, 1> gameScenes{"Game"};

// Raised on the battle server, for every room.
struct LobbyEvents {
  Signal<ClientInstance&> OnClientLoggedIn;
  Signal<RoomDetails&, ClientInstance&> OnClientCreatedRoom;
  Signal<RoomDetails&, ClientInstance&> OnClientJoinedRoom;
  Signal<RoomDetails&> OnServerLoadedScenes;
  // The member's client has loaded the game scene: its fighter can be spawned.
  Signal<RoomDetails&, ClientInstance&> OnClientStarted;
  // By request or by losing its connection, and whether or not it had started. The member is out
  // of the room's lists, and can be read until the listeners return.
  Signal<RoomDetails&, ClientInstance&> OnClientLeftRoom;
};

// Implemented by a behaviour on a ROOT object of the game scene. Balance values come from the
// service ServerData, and results go to the service Reports.
class Referee {
 public:
  // Once, when the scene has loaded and before any member is sent into it. Every number in the
  // room lies within the tables that it indexes.
  virtual void FirstInitialize(std::shared_ptr<RoomDetails> room, LobbyEvents& lobby) = 0;

  // The backend's war orders; they may come in any mode, and `team` is 1 or 2 for the spawns.
  virtual void warOverTime(int team) = 0;
  virtual void SpawnCannonGeneral(Vec2 position, bool facingRight, int team) = 0;
  virtual void SpawnMedicGeneral(Vec2 position, bool facingRight, int team) = 0;
  // Where the caravans and siege engines that stand on the map are along x, so that an order sets
  // its caravan down clear of them; none on a map without them.
  virtual std::vector<float> StandingPlaces() const = 0;

 protected:
  ~Referee() = default;
};

}  // namespace craterwind::battle_server
