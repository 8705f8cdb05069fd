// A price with the picture of its currency, for every screen that sells or charges.
//
//   <Include template="items/price" id="rowPrice"/>
//   rowPrice->Set(1500, items::coins);
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace craterwind::items {

// The currencies of shop rows and mounts, by the number that the backend gives them.
inline constexpr int coins = 0;
inline constexpr int gems = 1;
inline constexpr int polygons = 2;

// "" for a number that is no currency.
std::string CurrencyPicture(int currency);

class PriceTag : public Behaviour {
 public:
  // In thousands; a currency that is none shows neither picture nor amount.
  void Set(std::int64_t amount, int currency);

 private:
  Bound<ui::Image> currencyIcon{this, "currencyIcon"};
  Bound<ui::Text> amountTxt{this, "amountTxt"};
};

}  // namespace craterwind::items
