// The land wars of the guilds: the ten lands and their owners, the attacks that guilds open on
// them, the war rooms through which both sides enter the war battle, the supplies that they buy
// for it, the revive after a death, and what the outcome changes. The rules are in docs/wars.md.
// The lands, the map and the attacks are in land_wars.cpp, the war battles in land_war_battles.cpp
// and the caravans in land_war_caravans.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle_protocol/vocabulary.h"
#include "engine/core/ref.h"
#include "practice/feature.h"
#include "practice/repeats.h"

namespace craterwind::practice {

using battle_protocol::GameMode;

class Battle;
struct Guild;
struct Seat;

// A guild's attack on a land, from its opening to the end of its war. The conquest map opens land
// wars, the border screen caravan wars; each lists and joins only its own.
struct LandAttack {
  int land = 0;          // 1-10
  int mode = 3;          // the war's GameMode: 3 land war, 4 land caravan
  std::string lobbyId;   // of its war room
  std::string attacker;  // guild ids; the defender "0" for a land without owner
  std::string defender;
  std::int64_t openedAt = 0;  // seconds since 1970 by Backend::Now
  std::vector<int>
      supplies;          // bought, by side (1 attack, 2 defence) * 10 + kind (1 cannon, 2 medic)
  int suppliesSent = 0;  // of them, to the battle
  // Coins that raiders have hauled out of the defenders' treasury, in every war of this attack: a
  // raid begun again has only the rest.
  int raided = 0;
  // A war battle was ordered for it. Battles end with the backend, so after a restart an attack
  // may have begun and have no battle.
  bool begun = false;
  CRATERWIND_KEYS(land, mode, lobbyId, attacker, defender, openedAt, supplies, suppliesSent, begun,
                  raided);
};

// The kinds of line of the land-war log, as its rows draw them.
enum class LandLogKind { Attack = 0, Occupied = 1, Conquered = 2, Defended = 3 };

// One line of the land-war log that both guilds of an attack read.
struct LandLogEntry {
  LandLogKind ltype = LandLogKind::Attack;  // Occupied: a land that nobody owned
  std::string attackId, attackName, ownerId, ownerName;
  int landId = 0;
  CRATERWIND_KEYS(ltype, attackId, attackName, ownerId, ownerName, landId);
};

// The last land that a guild won in war, which the map marks once for each of its members.
struct LandVictory {
  std::string gid;
  int land = 0;
  std::vector<int> shownTo;  // characters
  CRATERWIND_KEYS(gid, land, shownTo);
};

struct LandBook {
  static constexpr std::string_view section = "lands";
  std::vector<std::string> owners;  // the guild of lands 1-10, "0" for none
  std::vector<LandAttack> attacks;
  int attacksOpened = 0;  // numbers the war rooms
  bool seeded = false;
  std::vector<LandLogEntry> log;  // the newest first
  std::vector<LandVictory> victories;
  CRATERWIND_KEYS(owners, attacks, attacksOpened, seeded, log, victories);
};

class LandWars : public Feature {
 public:
  explicit LandWars(Backend& backend);

  static constexpr int lands = 10;
  static constexpr int roomSeconds = 300;    // a war room takes fighters this long
  static constexpr int sidePlaces = 5;       // fighters a side
  static constexpr int mostSupplies = 3;     // a side's caravans, tiers 3 to 5
  static constexpr int penaltySeconds = 60;  // after a death in war
  static constexpr int revivePrice = 300;    // coins
  static constexpr int mostRevives = 3;      // a war
  static constexpr int winnerWealth = 2'000;
  static constexpr int fighterGems = 50;  // by mail to each winner
  static constexpr int logShown = 20;     // lines kept for and sent to one guild

  // Gives the seeded guilds their lands, once in a world's life.
  void SeedOnce();
  // The guild of that land, "0" for none or for no such land.
  std::string OwnerOf(int land);

 private:
  // What every screen calls the owner of a land that nobody owns.
  static constexpr const char* noOwner = "[Unoccupied]";
  static constexpr int attackSide = 1;
  static constexpr int defenceSide = 2;
  static bool IsLand(int land) { return land >= 1 && land <= lands; }
  static int IdOf(std::string_view gid);

  LandBook& Book();
  LandAttack* AttackOn(int land);
  LandAttack* AttackByLobby(std::string_view lobbyId);
  // The side (1, 2) of the character in that attack, 0 for none.
  int SideOf(const Character& character, const LandAttack& attack);
  // The attacking guild's name; while its war runs, the war's banner keeps it for a guild dissolved
  // since. Empty when nobody can name it: such an attack lapses within a second.
  std::string AttackerName(const LandAttack& attack);
  int LandsOf(std::string_view gid);
  void CountLands();

  void Conquest(Player& player);
  bool Reopened(Player& player, std::string_view event, const net::Json& data);
  void AttackLand(Player& player, const net::Json& data);
  // Empty when opened; otherwise why not.
  std::string Open(Player& player, int land, GameMode mode);
  // Tells the online members of those guilds, but the one who asked, that an attack has changed
  // the map: opened, lapsed or ended.
  void TellLandsChanged(std::initializer_list<std::string> guilds, const Player* opener = nullptr);
  void WarRoom(Player& player);
  void ModeList(Player& player, const net::Json& data);
  // The rooms of the wars of that mode; of one side, or of both for 0.
  net::Json Rooms(GameMode mode, int onlySide);
  void GoAttack(Player& player, const net::Json& data, bool border);
  void TakeBackJoin();
  void RankCaravan(Player& player);
  void LandLog(Player& player);
  // The owner is named as the guild book has it unless given: a war's banners keep the names of its
  // guilds after they dissolve.
  void Note(LandLogKind kind, const LandAttack& attack, std::string attackerName,
            std::string ownerName = {});
  void Won(const std::string& gid, int land);
  void CaravanData(Player& player);
  void GuildList(Player& player);
  void AttackerList(Player& player, const net::Json& data);
  void CreateAttack(Player& player, const net::Json& data);
  void OpenCannon(Player& player, const net::Json& data);
  void AddCannon(Player& player, const net::Json& data);
  bool WarTakesCaravan(const LandAttack& attack, int side) const;
  // The price of a side's caravan of that kind, the `nth` that it buys (from 0).
  int CaravanPrice(int kind, int nth);
  void GiveBackCaravans(const LandAttack& attack);
  // Of the viewer's side; one outside the war sees the attackers' room with nothing bought.
  net::Json CannonPanel(const LandAttack& attack, const Character& viewer);
  void Revive(Player& player);

  void Tick();
  void Died(Battle& battle, Seat* killed, Seat* killer);
  void Ended(Battle& battle, bool finished);

  std::map<std::string, Ref<Battle>, std::less<>> wars;  // by lobby
  struct Penalty {
    double until = 0;
    int revives = 0;
    std::string lobbyId;
  };
  std::map<int, Penalty> penalties;  // by character
  // What the last revive changed of its character's penalty, put back when the revive's payment
  // cannot be saved.
  struct Revived {
    int character = 0;
    double until = 0;
  } revived;
  // A caravan asked for twice at once by a double tap is bought once, and so is an attack opened
  // or a revive paid for, and a war entered; the second copy is answered as the first was.
  Repeats purchased{backend, "land_wars.purchased"};
  Repeats opened{backend, "land_wars.opened"};
  Repeats revivedTwice{backend, "land_wars.revivedTwice"};
  Repeats entries{backend, "land_wars.entries"};
  // The seat that the last entry into a war took, given back when the entry cannot be saved: its
  // player was told no, and would otherwise be held in that war until it gave up waiting.
  struct Joined {
    std::int64_t settle = -1;
    Ref<Battle> war;
    std::string cid;
  } joined;
  std::string cannonLobby;     // of the purchase last asked for, for its refusal
  std::int64_t lastSweep = 0;  // seconds since 1970, of the last look for orphaned attacks
};

}  // namespace craterwind::practice
