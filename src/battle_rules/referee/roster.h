// Who takes part in a battle, and who of them still counts as alive.
#pragma once

#include <array>
#include <vector>

#include "engine/core/ref.h"

namespace craterwind::battle_server {
class ClientInstance;
}

namespace craterwind::battle_rules {

class MotorRB;

class Roster {
 public:
  // A fallen fighter stays in the lists; its entry empties when the body is removed.
  std::vector<Ref<MotorRB>> motorRb;   // players and their friends, in the order of spawning
  std::vector<Ref<MotorRB>> emotorRb;  // bots and monsters
  std::vector<Ref<MotorRB>> heroObj;   // all whom rounds and explosions reach

  // `client` is its player, if it has one.
  void Add(MotorRB& fighter, Ref<battle_server::ClientInstance> client = {});
  // For a death and for a departure alike.
  void CountOut(MotorRB& fighter);
  // The player's fighter, or what is left of it, no longer belongs to the battle.
  struct Departure {
    bool wasInPlay = false;
    Ref<MotorRB> fighter;
  };
  Departure Remove(battle_server::ClientInstance& client);
  // Forgets the monsters of a cleared wave, and the fallen.
  void ClearWave();

  int TeamAlive(int team) const;
  int FriendsAlive() const { return teamAlive[friends]; }
  int PlayersAlive() const { return playerCount; }
  // The players who have entered and not left, dead or alive.
  int PlayerSpawn() const { return static_cast<int>(seats.size()); }
  // The tag number of the last living fighter among `motorRb`, or 0.
  int LastSurvivor() const;

 private:
  // An adventure's friends fight for team 1, but are counted apart from its players.
  static constexpr int friends = 0;

  struct Seat {
    Ref<battle_server::ClientInstance> client;
    Ref<MotorRB> fighter;
  };

  int& CountOf(const MotorRB& fighter);

  std::vector<Seat> seats;
  std::vector<Ref<MotorRB>> counted;
  std::array<int, 4> teamAlive{};
  int playerCount = 0;
};

}  // namespace craterwind::battle_rules
