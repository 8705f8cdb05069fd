/*
 * Turns a prize's type into a picture path, and its kind and id into an item that a slot can draw.
 */
#include "social/rewards/prizes.h"

#include <array>

#include "engine/core/error.h"

namespace craterwind::social {
namespace {

constexpr std::string_view gift = "session/hub/icons/gift";
// By prize type: coins, gems, polygons, energy, trumpets, contribution points, experience.
constexpr std::array<std::string_view, prizeTypes> pictures{
    gift,
    "ui/icons/coin",
    "ui/icons/gem",
    "session/hub/icons/polygon",
    "ui/icons/bolt",
    "session/hub/icons/trumpet",
    "session/hub/icons/medal",
    "ui/icons/star",
    gift,
    gift,
};
constexpr int lastKind = avatar::Number(avatar::ItemKind::Trumpet);

}  // namespace

// Types 0, 8 and 9 hold the gift in the table; -1 or 10 falls outside it and gets the same.
std::string_view PrizePicture(int type) { return AtOr(pictures, type, gift); }

items::Item PrizeItem(const session::SyncedConfig& config, int kind, int id, int quantity,
                      items::QualityClass mapping) {
  // Keeps the cast below within the known kinds. A calendar day of currency has kind and id 0, and
  // so yields an empty item.
  if (kind <= 0 || kind > lastKind || id <= 0) return {};
  items::Item item;
  item.TypeClass = static_cast<items::Kind>(kind);
  item.EquipmenId = id;
  item.Quantity = quantity;
  item.Gender = 3;
  item.Quality = items::ItemQuality(config, item.TypeClass, id, mapping, items::defaultQuality);
  return item;
}

}  // namespace craterwind::social
