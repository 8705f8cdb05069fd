/*
 * Maps a currency number to its icon and writes the grouped amount beside it; a number outside the
 * table, such as -1, gives an empty picture, for which Set blanks the amount too.
 */
#include "items/widgets/price_tag.h"

#include <array>

#include "engine/core/error.h"
#include "engine/core/text.h"

namespace craterwind::items {

std::string CurrencyPicture(int currency) {
  constexpr std::array<const char*, 3> pictures{"ui/icons/coin", "ui/icons/gem",
                                                "session/hub/icons/polygon"};
  return AtOr(pictures, currency, "");
}

void PriceTag::Set(std::int64_t amount, int currency) {
  const std::string picture = CurrencyPicture(currency);
  currencyIcon->SetPicture(picture);
  amountTxt->SetText(picture.empty() ? "" : Grouped(amount));
}

}  // namespace craterwind::items
