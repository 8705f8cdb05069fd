// The guild cities: every guild has one, where its members stand by default and visitors of other
// guilds come through the attack gate. The backend keeps who stands where, the towers and the
// shield, launches the shots and takes their impacts once, and decides hits, deaths and revives.
// Requests name no fighter: the fighter is the sender's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "practice/feature.h"
#include "practice/repeats.h"

namespace craterwind::practice {
namespace city {
struct Shapes;
}

class GuildCities : public Feature {
 public:
  explicit GuildCities(Backend& backend);
  ~GuildCities() override;

  // Whether the character stands in some guild's city.
  bool InCity(const Character& character) const;
  // The players in the character's city, itself included, or those of its side, the city's own
  // guild or its visitors; nobody when it stands in none. For the chat.
  std::vector<Player*> MatesOf(const Character& character, bool sameSide);

 private:
  struct City;
  struct Visitor;
  struct Flight;

  void Where(Player& player);
  void Join(Player& player);
  void Move(Player& player, const net::Json& data);
  void Shoot(Player& player, const net::Json& data);
  void Impact(Player& player, const net::Json& data);
  void Revive(Player& player);
  void GoHomeDead(Player& player);
  void Portal(Player& player, const net::Json& data);
  void AttackList(Player& player);
  void Attack(Player& player, const net::Json& data);
  void Tick();
  // Sends to the town whoever stands in a city under a guild that it has left since it came.
  void TurnOutFormerMembers();

  // Takes the character out of its city and tells the others; `fallen` shows its tomb.
  void Leave(const Character& character, bool fallen = false);
  // Sends the player's client to another scene, and its character, for "City", to that city. A
  // fighter that walks on to another city takes its wounds along.
  void SendTo(Player& player, const std::string& scene, std::string gid);
  void Refuse(Player& player, std::string_view request, std::string_view reason = {});
  void Tell(const City& city, std::string_view event, const net::Json& data,
            const Player* except = nullptr);
  void SendTowers(const City& city, Player* only = nullptr);
  // Counts the visitor in or out of the defence zone, as every client counts its copy: living and
  // inside, or not. The shield follows the clients' rule for those counts.
  void Recount(City& city, Visitor& visitor, bool gone = false);
  City& CityOf(const std::string& gid);
  // Its towers at the strength of the guild as it stands now, told to those there if it changed.
  void Grow(City& city);
  // The city and the visitor of a player who stands in one; null when none.
  City* Find(const Character& character, Visitor** visitor = nullptr);
  const std::string& OwnGuild(const Character& character) const;
  // What the city's shots burst on, read once from the scene that its clients fly them in.
  const city::Shapes& Shapes();

  std::map<std::string, std::unique_ptr<City>, std::less<>> cities;  // by guild id
  std::map<int, std::string> bound;  // character id to the guild whose city it will enter
  // Character id to the HP that its fighter takes along from the city that it walked out of.
  std::map<int, float> carried;
  std::map<std::string, Flight, std::less<>> flights;  // by shot id
  int nextShot = 1;
  std::unique_ptr<const city::Shapes> shapes;
  Repeats done{backend, "city_guilds.done"};
  // The city as it stood before the last paid revive, put back when the payment cannot be saved:
  // the fighter lies fallen again, its revive unspent.
  struct BeforeRevive {
    std::int64_t settle = -1;
    std::string gid;
    std::unique_ptr<City> city;
  } beforeRevive;
};

}  // namespace craterwind::practice
