// Pays the fighters of a finished battle at once, and keeps the account for their loot screens.
//
// The client asks for its loot a few seconds after the game ends on its screen, and the battle
// server's outcome may reach the backend after that (a stalled backend reads both at once, the
// player's first). So a "LootGame" from a fighter whose battle runs on is held, neither answered
// nor taken as leaving, until the outcome answers it; a battle that ends without one sends its
// fighters home as before.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "items/model/item.h"
#include "practice/battle/battle.h"
#include "practice/feature.h"

namespace craterwind::practice {

class Loot : public Feature {
 public:
  explicit Loot(Backend& backend);

  // The numbers are those of "VictoryClaim".
  enum class Outcome { Defeat, Victory, Draw };

  // Pays a fighter of a battle that no battle server ran, as an arena battle of that type, and
  // keeps the account for its "LootGame".
  void Award(Character& character, int battleType, Outcome outcome);
  // Of a fighter that has left a battle paid as the arena is, before its outcome: it has not won,
  // and its run of wins is over as a loss would end it. Kept, it would make quitting a battle that
  // goes badly the way to keep the run's pay for the next.
  static void Desert(Character& character);
  // Puts back the accounts that the awards or battle outcome of the settle just refused replaced:
  // what they paid was put back with the world, and no loot screen may show it.
  void TakeBackAwards();

 private:
  struct Spoils {
    GameMode mode = GameMode::Arena;
    int battleType = 0;
    Outcome outcome = Outcome::Defeat;
    int gold = 0;
    int experience = 0;
    std::optional<items::Item> prize;
    std::vector<items::Item> finds;
    std::optional<items::Item> rareFind;
    bool bagFull = false;
  };

  // Starts the lists of what this settle did, which its refusal undoes.
  void BeginSettle();
  // A new account for the character, which the settle's refusal puts back as it was.
  Spoils& Open(int characterId);
  void Settle(const Battle& battle, const Seat& seat);
  void Pay(Character& character, Spoils& spoils, int mode) const;
  void GiveItems(Character& character, Spoils& spoils, int mode) const;
  std::vector<items::Item> ItemList(const std::string& key) const;
  static net::Json Describe(const Spoils& spoils);

  // A "LootGame" that waits for its battle's outcome.
  struct Held {
    Ref<Player> player;
    Ref<Battle> battle;
    double since = 0;
  };
  void AnswerHeld(const Battle& battle);
  // An outcome that is long overdue will not come: the player leaves its battle for the town.
  void GiveUpOverdue();

  void LootGame(Player& player);
  void GetArenaReward(Player& player);
  void ExitLobby(Player& player);

  std::map<int, Spoils> unseen;  // by character id, until its loot screen is left
  std::map<int, Held> held;      // by character id
  // The accounts that the awards or outcome of one settle replaced, by character id.
  std::int64_t awardSettle = -1;
  std::vector<std::pair<int, std::optional<Spoils>>> replaced;
  // The held requests that the outcome of that settle answered.
  std::vector<Ref<Player>> answered;
};

}  // namespace craterwind::practice
