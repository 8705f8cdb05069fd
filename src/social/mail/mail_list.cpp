/*
 * Turns the numbers a letter carries into what its row shows: the kind picks a colour, an icon and
 * a currency, the prize type the icon and words of an amount. Each is a position in a fixed table,
 * with a fallback outside it.
 */
#include "social/mail/mail_list.h"

#include <array>

#include "engine/core/error.h"

namespace craterwind::social {
namespace {

constexpr MailLook plainLook{"#D8CBB8", "ui/icons/mail", ""};

// By ActionType.
constexpr std::array<MailLook, session::mailKindCount> looks{{
    {"#FFE6B0", "ui/icons/mail", ""},
    {"#FFC23C", "ui/icons/coin", "ui/icons/coin"},
    {"#9FD67F", "social/market/crate", ""},
    {"#E7A77A", "ui/icons/back", ""},
    {"#C9C3E8", "ui/icons/clock", ""},
    {"#F7A8C0", "items/wedding_rings", ""},
    {"#F0503C", "session/hub/icons/gift", ""},
    {"#F6D45A", "ui/icons/gem", "ui/icons/gem"},
    {"#C98B55", "items/chest", ""},
    {"#7CC4F0", "session/hub/icons/polygon", "session/hub/icons/polygon"},
    {"#A58AD8", "session/hub/icons/dungeon", ""},
}};

}  // namespace

MailLook LookOf(int actionType) { return AtOr(looks, actionType, plainLook); }

std::string_view CurrencyIcon(int prizeType) {
  // Indexed by prize type: 2 gives the gem. Entry 0, the gift, is also the fallback.
  constexpr std::array<std::string_view, 4> icons{"session/hub/icons/gift", "ui/icons/coin",
                                                  "ui/icons/gem", "session/hub/icons/polygon"};
  return AtOr(icons, prizeType, icons[0]);
}

// In the words of the caravan's letters, whose polygons are blue gems.
std::string_view AmountGiftWords(int prizeType) {
  // Keep the order of CurrencyIcon's table. On the empty entry, the row falls back to its kind's
  // own message.
  constexpr std::array<std::string_view, 4> words{"", "Gold Reward", "Gems Reward",
                                                  "Blue Gems Reward"};
  return AtOr(words, prizeType, words[0]);
}

}  // namespace craterwind::social
