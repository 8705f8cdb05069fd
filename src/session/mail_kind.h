// The kinds of letter in a character's mailbox, as both the backend and the mailbox know them: the
// value of a letter's ActionType, and what it carries.
#pragma once

#include <optional>

namespace craterwind::session {

// Indexes InboxName and InboxMsg (names.h).
enum class MailKind {
  Personal = 0,
  AuctionPayment = 1,
  AuctionBuy,
  AuctionCancel,
  AuctionExpired,
  WeddingRing,
  SystemGift,
  CaravanGems,
  CaravanTreasure,
  CaravanBlueGems,
  Dungeons,
};
inline constexpr int mailKindCount = 11;

// Null for a number that names no kind, which a peer may well send.
constexpr std::optional<MailKind> MailKindOf(int number) {
  if (number < 0 || number >= mailKindCount) return std::nullopt;
  return static_cast<MailKind>(number);
}

// A letter of these kinds shows an amount; of the others but the personal one, an item.
constexpr bool CarriesAmount(MailKind kind) {
  return kind == MailKind::AuctionPayment || kind == MailKind::CaravanGems ||
         kind == MailKind::CaravanBlueGems;
}
constexpr bool CarriesItem(MailKind kind) {
  return kind != MailKind::Personal && !CarriesAmount(kind);
}

// The values of a letter's PrizeType: the currency of its amount.
enum class MailPrize {
  None = 0,
  Coin = 1,
  Gem = 2,
  Polygon = 3,  // the blue gems
};

}  // namespace craterwind::session
