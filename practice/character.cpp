#include "practice/character.h"

#include <algorithm>
#include <cstdint>

namespace craterwind::practice {
namespace {

constexpr int lastLevel = 100;

int CappedSum(int have, int more) {
  return static_cast<int>(
      std::min<std::int64_t>(std::int64_t{have} + std::max(more, 0), mostInWallet));
}

}  // namespace

bool Character::Pay(Currency currency, int price) {
  if (price < 0 || price > wallet.*currency) return false;
  wallet.*currency -= price;
  if (currency == &Wallet::gem) spurchase = CappedSum(spurchase, price);
  return true;
}

void Character::Earn(Currency currency, int amount) {
  wallet.*currency = CappedSum(wallet.*currency, amount);
}

bool Character::CanEarn(Currency currency, int amount) const {
  return amount >= 0 && amount <= mostInWallet - wallet.*currency;
}

void Character::GainExperience(int amount) {
  experience = CappedSum(experience, amount);
  while (level < lastLevel && experience >= LevelMaxExp(level)) experience -= LevelMaxExp(level++);
  experience = std::min(experience, LevelMaxExp(level));
}

// A battle gives about a hundred, so the first levels come one a battle.
int LevelMaxExp(int level) { return 50 + 45 * level + 5 * level * level; }

}  // namespace craterwind::practice
