// Pays the fighters of a finished battle at once, and keeps the account for their loot screens.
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

  // A new account for the character, which the settle's refusal puts back as it was.
  Spoils& Open(int characterId);
  void Settle(const Battle& battle, const Seat& seat);
  void Pay(Character& character, Spoils& spoils, int mode) const;
  void GiveItems(Character& character, Spoils& spoils, int mode) const;
  std::vector<items::Item> ItemList(const std::string& key) const;
  static net::Json Describe(const Spoils& spoils);

  void LootGame(Player& player);
  void GetArenaReward(Player& player);
  void ExitLobby(Player& player);

  std::map<int, Spoils> unseen;  // by character id, until its loot screen is left
  // The accounts that the awards or outcome of one settle replaced, by character id.
  std::int64_t awardSettle = -1;
  std::vector<std::pair<int, std::optional<Spoils>>> replaced;
};

}  // namespace craterwind::practice
