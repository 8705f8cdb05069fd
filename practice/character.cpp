/*
 * Keeps wallet amounts and experience within their limits, and reports what was really taken so
 * that callers can account for the rest.
 */
#include "practice/character.h"

#include <algorithm>
#include <cstdint>

namespace craterwind::practice {
namespace {

constexpr int lastLevel = 100;

// The sum is made in 64 bits, so it cannot overflow before the cap; a negative `more` adds
// nothing.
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

int Character::Earn(Currency currency, int amount) {
  const int before = wallet.*currency;
  wallet.*currency = CappedSum(before, amount);
  return wallet.*currency - before;
}

bool Character::CanEarn(Currency currency, int amount) const {
  // Subtracts from the cap, since adding `amount` to the balance could overflow.
  return amount >= 0 && amount <= mostInWallet - wallet.*currency;
}

int Character::GainExperience(int amount) {
  const int more = std::max(amount, 0);
  std::int64_t total = std::int64_t{experience} + more;
  while (level < lastLevel && total >= LevelMaxExp(level)) total -= LevelMaxExp(level++);
  // Only the last level can overflow its bar of 54550: with 54500 there, a gain of 100 drops 50
  // and returns 50.
  const std::int64_t dropped = std::max<std::int64_t>(total - LevelMaxExp(level), 0);
  experience = static_cast<int>(total - dropped);
  return static_cast<int>(std::max<std::int64_t>(more - dropped, 0));
}

// A battle gives about a hundred, so the first levels come one a battle.
int LevelMaxExp(int level) { return 50 + 45 * level + 5 * level * level; }

}  // namespace craterwind::practice
