// The object layers and tags by which things in a battle recognise each other.
#pragma once

#include <string>
#include <string_view>

namespace craterwind::battle_protocol {

namespace layer {
inline constexpr int ground = 0;
inline constexpr int shots = 9;
inline constexpr int zones = 10;
inline constexpr int dead = 15;
inline constexpr int portraits = 16;
inline constexpr int minimap = 17;
inline constexpr int scenery = 18;  // left out of the minimap
inline constexpr int shields = 23;  // and all else that only shots touch
inline constexpr int siegeEngines = 24;
inline constexpr int siegeStops = 25;

// Teams are 1 to 3.
constexpr int OfTeam(int team) { return 19 + team; }
// Teams are 1 and 2.
constexpr int OfBurningWall(int team) { return 25 + team; }
}  // namespace layer

namespace tag {
inline constexpr std::string_view battleScreen = "GameManager";
inline constexpr std::string_view referee = "GameplayManager";
inline constexpr std::string_view anyPlayer = "PlayerTag";
inline constexpr std::string_view map = "Map";
inline constexpr std::string_view mapDummy = "MapDummy";
inline constexpr std::string_view ship = "Ship";
inline constexpr std::string_view fire = "Fire";
inline constexpr std::string_view deathZone = "DeathZone";
inline constexpr std::string_view beamMiddle = "BeamMiddle";

// The number is the owner's: on the battle server its team (its tag number in the royal arena), on
// a client always its tag number.
inline std::string Player(int owner) { return "Player" + std::to_string(owner); }
inline std::string Shield(int owner) { return "Shield" + std::to_string(owner); }

// These carry the team whose shots may HIT them.
inline std::string Ore(int attacker) { return "Ori" + std::to_string(attacker); }
inline std::string Caravan(int attacker) { return "Caravan" + std::to_string(attacker); }
inline std::string Map(int attacker) { return "Map" + std::to_string(attacker); }
inline std::string CannonTower(int attacker) { return "CannonTower" + std::to_string(attacker); }
inline std::string AntiCannon(int attacker) { return "AntiCannon" + std::to_string(attacker); }
}  // namespace tag

}  // namespace craterwind::battle_protocol
