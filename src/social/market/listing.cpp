/*
 * Turns a market row, whose fields are all text, into numbers and an item, and words its time left
 * and category for display. ReadListing gets the item from RowItem, which passes it through
 * ShownItem, so a listing's item arrives already trimmed to what its kind may show.
 */
#include "social/market/listing.h"

#include <array>
#include <cstdint>

#include "engine/core/error.h"

namespace craterwind::social {
namespace {

using items::Kind;

constexpr int secondsADay = 86'400;
constexpr int longestListing = 7;  // days

int Number(const std::string& text) { return ParseInt(text).value_or(0); }

constexpr std::array<std::string_view, 22> categoryTitles = [] {
  std::array<std::string_view, 22> titles{};
  titles[1] = "Weapon Asset";
  titles[2] = "Helmet Asset";
  titles[3] = "Armor Asset";
  titles[4] = "Capa Asset";
  titles[5] = "Jewel Asset";
  titles[8] = "Range Weapon Asset";
  titles[13] = "Egg Dragon";
  titles[17] = "Stone Asset";
  titles[18] = "Pet Food";
  titles[20] = "Treasure Chest";
  return titles;
}();

}  // namespace

// The date goes through ParseLong, since seconds since 1970 outgrow 32 bits in 2038.
Listing ReadListing(const AssetList& row) {
  return {.id = row._id,
          .owner = row.Owner,
          .sellerName = row.CharName,
          .price = Number(row.Price),
          .expires = ParseLong(row.DateExp).value_or(0),
          .item = RowItem(row)};
}

items::Item ShownItem(items::Item item) {
  const int kind = items::Number(item.TypeClass);
  if (kind >= 1 && kind <= 12) return item;
  // Built afresh field by field, so whatever is not named here falls back to its default.
  return {.TypeClass = item.TypeClass,
          .EquipmenId = item.EquipmenId,
          .Quantity = item.Quantity,
          .Quality = item.Quality,
          .Bound = item.Bound,
          .Gender = item.Gender,
          .ItemId = item.ItemId,
          .Numb = item.Numb,
          .Function = item.Function,
          .FunctionPer = item.FunctionPer,
          .CanCombine = item.CanCombine,
          .CombineLvl = item.CombineLvl,
          .CombineLvlMax = item.CombineLvlMax};
}

std::string TimeLeft(std::int64_t expires, std::int64_t now) {
  const std::int64_t secondsLeft = expires - now;
  if (secondsLeft < 1) return "Expire Soon";
  if (secondsLeft > secondsADay) {
    // Days round up: 216,000 seconds, two and a half days, exceed 2 * 86,400 and read "3 Days".
    // Whatever exceeds six days reads "7 Days", however far off.
    for (int days = longestListing; days > 2; --days) {
      if (secondsLeft > (days - 1) * secondsADay) return fmt::format("{} Days", days);
    }
    return "2 Days";
  }
  // Exactly one day lands here as "24:00", and less than a minute reads "00:00".
  return fmt::format("{:02}:{:02}", secondsLeft / 3600, secondsLeft % 3600 / 60);
}

std::string_view CategoryTitle(int kind) { return AtOr(categoryTitles, kind); }

}  // namespace craterwind::social
