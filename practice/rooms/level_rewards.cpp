#include "practice/rooms/level_rewards.h"

#include "practice/features/town.h"

namespace craterwind::practice {
namespace {

struct Rewarded {
  static constexpr std::string_view section = "levelReward";
  int level = 0;
  CRATERWIND_KEYS(level);
};

// A character is owed nothing for the levels that it was made with.
int& RewardedLevel(Character& character) {
  int& level = character.data.Get<Rewarded>().level;
  if (level == 0) level = character.level;
  return level;
}

}  // namespace

LevelRewards::LevelRewards(Backend& backend) : Feature(backend) {
  On("LevelUpReward", &LevelRewards::Claim);
  backend.entered.Connect(this, [](Player& player) { RewardedLevel(player.character); });
  backend.Get<Town>().describing.Connect(this, [](Player& player, net::Json& spawn) {
    spawn.Set("levelReward", RewardedLevel(player.character));
  });
}

void LevelRewards::Claim(Player& player) {
  Character& character = player.character;
  int& rewarded = RewardedLevel(character);
  // Nothing is owed, as to the copy of a claim sent twice at once: the wallet as it stands is the
  // answer.
  if (rewarded >= character.level) return player.SendWallet(false);

  const ValueTable& table = backend.Table("rooms");
  int reached = rewarded;
  int gold = 0;
  int polygons = 0;
  while (reached < character.level) {
    gold += table.Int("LevelGold") * ++reached;
    polygons += table.Int("LevelPolygons");
  }
  // Paid whole or not at all, as a deletion's rebate is: what passed the wallet's top would be lost
  // while the panel showed it given. The levels stay owed until there is room.
  if (!character.CanEarn(&Wallet::coin, gold) || !character.CanEarn(&Wallet::Polygon, polygons)) {
    return player.Refuse("Your wallet is full");
  }
  rewarded = reached;
  character.Earn(&Wallet::coin, gold);
  character.Earn(&Wallet::Polygon, polygons);
  player.SendWallet();
  player.Emit("OpenLevelUp", net::Json::Object({{"Gold", gold},
                                                {"Ticket", polygons},
                                                {"LevelReward", rewarded},
                                                {"CurrentLevel", character.level}}));
}

}  // namespace craterwind::practice
