// A listing of the market as the screen shows it, and the rules by which it is read and drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "items/model/item.h"

namespace craterwind::social {

// One row of "/market/category" and "/market/post"; every field is text.
struct AssetList {
  std::string _id, Owner, DatePost, DateExp, Price, Status, CharName, TypeClass, EquipmenId,
      Quantity, level, levelExp, EnergyLvl, EnergyExp, Synthesis1, SynthesisValue1, Synthesis2,
      SynthesisValue2, Synthesis3, SynthesisValue3, Synthesis4, SynthesisValue4, Synthesis5,
      SynthesisValue5, Element, ElementLevel, Bound,
      ItemId;  // the colour of dyed hair or a dyed cape, which an older backend does not send
  CRATERWIND_KEYS(_id, Owner, DatePost, DateExp, Price, Status, CharName, TypeClass, EquipmenId,
                  Quantity, level, levelExp, EnergyLvl, EnergyExp, Synthesis1, SynthesisValue1,
                  Synthesis2, SynthesisValue2, Synthesis3, SynthesisValue3, Synthesis4,
                  SynthesisValue4, Synthesis5, SynthesisValue5, Element, ElementLevel, Bound,
                  ItemId);
};

// The payload of "BuyAuction" and "CancelAuction".
struct AuctioData {
  std::string IdList;
  CRATERWIND_KEYS(IdList);
};

// What a row needs of a listing, with its numbers read. A number that is not one reads as 0.
struct Listing {
  std::string id;
  std::string owner;  // the seller's character id
  std::string sellerName;
  int price = 0;
  std::int64_t expires = 0;  // seconds since 1970
  items::Item item;
};

// The quality is looked up as each screen's mapping says; only the caller knows it.
Listing ReadListing(const AssetList& row);

// A bag item, a listing or a letter: the fields that an icon takes from them. Equipment (kinds 1
// to 12) shows its forging, synthesis and element; any other kind shows none of it.
items::Item ShownItem(items::Item item);

// The item of a row of the market or of the mailbox, whose fields are text under the item's
// names. A number that is not one reads as 0, and the gender, which no row gives, as 1.
template <class Row>
items::Item RowItem(const Row& row) {
  const auto number = [](const std::string& text) { return ParseInt(text).value_or(0); };
  items::Item item{.TypeClass = static_cast<items::Kind>(number(row.TypeClass)),
                   .EquipmenId = number(row.EquipmenId),
                   .Quantity = number(row.Quantity),
                   .Bound = number(row.Bound),
                   .Gender = 1,
                   .ItemId = number(row.ItemId),
                   .level = number(row.level),
                   .levelExp = ParseFloat(row.levelExp).value_or(0),
                   .EnergyLvl = number(row.EnergyLvl),
                   .EnergyExp = number(row.EnergyExp),
                   .Element = number(row.Element),
                   .ElementLevel = number(row.ElementLevel)};
  for (const auto& [code, value] : {std::pair{&row.Synthesis1, &row.SynthesisValue1},
                                    {&row.Synthesis2, &row.SynthesisValue2},
                                    {&row.Synthesis3, &row.SynthesisValue3},
                                    {&row.Synthesis4, &row.SynthesisValue4},
                                    {&row.Synthesis5, &row.SynthesisValue5}}) {
    item.Synthesis.push_back({.code = number(*code), .value = number(*value)});
  }
  return ShownItem(std::move(item));
}

// The time left until `expires` at `now`, in seconds since 1970: "7 Days" to "2 Days", then
// "hh:mm", then "Expire Soon". Counted wide, as the backend may send any date.
std::string TimeLeft(std::int64_t expires, std::int64_t now);

// Titles of the kinds that the market lists, by kind; "" for the others.
std::string_view CategoryTitle(int kind);

}  // namespace craterwind::social
