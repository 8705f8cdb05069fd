// The mailbox of every character: where market proceeds and returns, rings, war and tier rewards
// and gifts wait until their owner claims them. Whatever the backend hands over outside a direct
// reply goes through Send.
//
//   mail.Send(seller, MailKind::AuctionPayment, {.currency = MailPrize::Coin, .amount = 900});
//   mail.Send(buyer, MailKind::AuctionBuy, {.item = sword});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "practice/feature.h"
#include "practice/items/bag.h"
#include "practice/repeats.h"
#include "session/mail_kind.h"

namespace craterwind::practice {

using session::MailKind;
using session::MailPrize;

// What a letter carries: an item, an amount, both or neither.
struct Enclosure {
  items::Item item{};  // none unless Occupied()
  MailPrize currency = MailPrize::None;
  int amount = 0;
  CRATERWIND_KEYS(item, currency, amount);
};

struct Letter {
  std::string id;  // within its mailbox
  MailKind kind = MailKind::Personal;
  Enclosure enclosure;
  std::int64_t sent = 0;  // seconds since 1970 by Backend::Now
  CRATERWIND_KEYS(id, kind, enclosure, sent);
};

// A letter leaves it only when it is claimed; none expires, so that nothing sent is ever lost.
struct Mailbox {
  static constexpr std::string_view section = "mail";
  std::vector<Letter> letters;  // oldest first
  int lettersSent = 0;          // numbers the ids
  CRATERWIND_KEYS(letters, lettersSent);
};

class Mail : public Feature {
 public:
  // Letters that the inbox lists at once, the newest; a mailbox may hold any number.
  static constexpr int mostListed = 100;

  explicit Mail(Backend& backend);

  // Leaves it in that character's mailbox and gives the letter's id. The enclosure's item keeps its
  // Bound; an amount must not be negative, nor an item's quantity below 1. A character who is not
  // playing must come from the world's finders, or the letter is not saved (practice.md).
  std::string Send(Character& to, MailKind kind, Enclosure enclosure = {});
  const std::vector<Letter>& LettersOf(Character& character) const;

 private:
  void Claim(Player& player, const net::Json& data);
  net::Json Inbox(const net::HttpRequest& request);
  net::Json Row(const Character& owner, const Letter& letter) const;

  Repeats claims{backend, "mail.claims"};
};

// The wallet field that a currency of a letter fills; null for none.
Currency WalletFieldOf(MailPrize prize);

}  // namespace craterwind::practice
