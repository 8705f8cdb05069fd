// Who stands where in the town and the camps, and what each of them is told of the others.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "practice/feature.h"

namespace craterwind::practice {

class Town : public Feature {
 public:
  // The maps: the town, and the camps after it.
  static constexpr int square = 1;
  static constexpr int firstCamp = 2;
  static constexpr int campCount = 5;
  // In units: two avatars closer than this print their names over each other.
  static constexpr float plateWidth = 2.5f;

  explicit Town(Backend& backend);

  // A player's own "spawn" is about to go out: a feature overwrites the keys that are its own
  // (roomId, droomId, arenaMode, Equipment1-3, ArenaMode3-9, quest, rStatus, claimed, ...).
  Signal<Player&, net::Json&> describing;
  // After that spawn, the others' and "UnblockPanel".
  Signal<Player&> arrived;

  // To all others who see the character's avatar; "cid" is added. For "UpdateFellow" and its kin.
  void TellFellows(const Character& character, std::string_view event, net::Json data) const;
  // Whether the character's avatar stands on a map now, whether a player or the townsfolk move it.
  bool Stands(const Character& character) const;
  // The players on the same map as that character, itself included; none while it is in a battle.
  std::vector<Player*> Around(const Character& character) const;
  // Sends a player to a camp.
  void Transfer(Player& player, int map);
  // Makes the others draw its avatar anew, as after a change of name or guild.
  void Reintroduce(const Character& character);
  // Takes its avatar off its map while its player is elsewhere, as at a turn table or in a guild
  // city; "joinCountry" brings it back.
  void Withdraw(const Character& character);
  // Puts back a withdrawal that nobody was told of, as one whose request could not be saved.
  void Unwithdraw(const Character& character);
  // Brings a player's avatar back to where the town last showed it, for the others to see; not one
  // that the town has never shown on this connection, which has no place there yet.
  void Return(Player& player);

  // For the townsfolk, whom no client plays.
  void Settle(const Character& character, float x);
  // Whether a player stands in the town so near there that their names would meet.
  bool NearAPlayer(float x) const;
  void Walk(const Character& character, float x, std::optional<bool> facingRight = {});

 private:
  struct Avatar {
    const Character* character = nullptr;
    Ref<Player> player{};
    std::string id{};  // the socket's, or one made up for the townsfolk
    int map = square;
    Vec2 position;
    bool facingRight = true;
    bool present = false;
    bool placed = false;   // a player's, once the town first showed it
    double toldAt = -1e9;  // when the others last heard where it went
    std::optional<std::pair<float, std::optional<bool>>> held{};  // a step not yet told
  };

  void Join(Player& player);
  void Move(Player& player, const net::Json& data);
  // Tells the others the steps held back by the pace of Move.
  void TellHeld();
  Avatar& AvatarOf(const Character& character);
  // Where a player who comes to a map for the first time, or back to a taken spot, stands.
  float FreeSpot(int map) const;
  // Whether another player on its map stands on its spot.
  bool Taken(const Avatar& avatar) const;
  // Whether a player, other than `besides`, stands on the map within `reach` of x.
  bool Near(float x, float reach, int map, const Avatar* besides = nullptr) const;
  void TellOthers(const Character& character, std::string_view event, const net::Json& data) const;
  static net::Json Describe(const Avatar& avatar);
  // The "updatePosition" that walks an avatar to where it stands.
  static net::Json Step(const Avatar& avatar);

  std::deque<Avatar> avatars;
};

}  // namespace craterwind::practice
