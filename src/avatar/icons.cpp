/*
 * Finds the picture for an item, element, mount, pet or guild flag from its ids. ItemIcon chooses
 * a table and a drawing by the item's kind, a Design fetches the row, and Picture names the
 * drawing with the row's colours and those shape attributes that the call lists. Capes, hair and
 * eyes are altered on the way, by dye or by gender. Unknown ids need no test here, because a
 * Design without a row gives an empty name.
 */
#include "avatar/icons.h"

#include <array>

#include "avatar/catalogue.h"
#include "avatar/item_kind.h"
#include "avatar/name_plate.h"

namespace craterwind::avatar {
namespace {

// Kinds 10 to 12 are equipment that no table describes: each has one picture, whatever its id.
constexpr int firstUndescribed = 10;
// Indexed by the kind less firstUndescribed, so the order matters: kind 11 gives entry 1, the
// boots.
constexpr std::array<const char*, 3> undescribedPictures{"items/gauntlet", "items/boots",
                                                         "items/belt"};

// Taken by value, since Dye writes to the design. The row itself decides whether the cape is drawn
// as wings.
std::string CapeIcon(Design cape, int colorId) {
  const bool spreads = cape.Get("spreads") == "true";
  return cape.Dye("main", colorId)
      .Picture(spreads ? "items/wings" : "items/cape", {"cape", "frame"});
}

std::string OnHead(Design design, int gender, std::string_view file) {
  // Written for both genders, so the drawing is told explicitly to show or to hide its female
  // parts.
  design.Set("female", gender == female ? "inline" : "none");
  return design.Picture(file, {"female", "fringe", "top", "back", "eye", "mark", "glint", "frame"});
}

}  // namespace

std::string ItemIcon(Assets& assets, const IconKey& item) {
  // Opens a table only when it is called, so each kind reads just the catalogue it needs.
  const auto in = [&](std::string_view catalogue) { return Design(assets, catalogue, item.id); };
  // Compared before it is taken away from: a kind from a peer may lie anywhere in its range.
  if (item.kind >= firstUndescribed &&
      item.kind - firstUndescribed < static_cast<int>(undescribedPictures.size())) {
    return undescribedPictures.at(static_cast<std::size_t>(item.kind - firstUndescribed));
  }
  // The enum is an int underneath, so a cast from any number is well defined. One that matches no
  // enumerator passes every case and ends at the empty name.
  switch (static_cast<ItemKind>(item.kind)) {
    using enum ItemKind;
    case Weapon:
    case LongWeapon:
      return WeaponIcon(assets, item.id, item.level);
    case Helmet:
      return in("helmets").Picture("items/helmet", {"helmet", "crest", "frame"});
    case Armour:
      return in("armour").Picture("items/armour", {"torso", "sleeve", "frame"});
    case Cape:
      return CapeIcon(in("capes"), item.colorId);
    // Rings, earrings and necklaces share one table, so the same id gives them the same jewel
    // colours on different drawings.
    case Ring:
      return in("jewels").Picture("items/ring");
    case Earring:
      return in("jewels").Picture("items/earring");
    case Necklace:
      return in("jewels").Picture("items/necklace", {"frame"});
    case WeddingRing:
      return in("wedding_rings").Picture("items/wedding_rings");
    case Egg:
      return in("eggs").Picture("items/egg");
    case Frame:
      return in("frames").Picture("items/frame");
    case Hair:
      // The dye goes in before OnHead, which already builds the finished name.
      return OnHead(in("hair").Dye("hair", item.colorId), item.gender, "items/hair");
    case Eyes:
      // Worn by a woman, they are shown on a woman's face, under hair to the chin and a little
      // smaller: her long hair, and the bob at full size, would run past the box.
      return OnHead(
          item.gender == female
              ? in("eyes").Set("fringe", "parted").Set("back", "bob").Set("frame", "scale(0.84)")
              : in("eyes"),
          item.gender, "items/eyes");
    case Material:
      // Materials, mount food and supplies name their drawing in the row, where most other kinds
      // recolour one shared file.
      return in("materials").Picture();
    case MountFood:
      return in("mount_food").Picture();
    case PetFood:
      return in("pet_food").Picture("items/spirit");
    case Chest:
      return in("chests").Picture("items/chest");
    case Trumpet:
      return in("supplies").Picture();
    case None:
      break;
  }
  return "";
}

std::string DyedColor(Assets& assets, const IconKey& item) {
  const auto kind = static_cast<ItemKind>(item.kind);
  if (kind != ItemKind::Hair && kind != ItemKind::Cape) return "";
  Design piece(assets, kind == ItemKind::Hair ? "hair" : "capes", item.id);
  // This has to be the attribute that ItemIcon dyes for the kind, or the colour returned would
  // differ from the one in the icon.
  const char* dyed = kind == ItemKind::Hair ? "hair" : "main";
  // With colour 0 Dye changes nothing and Paint resolves the row's own colour. For an unknown
  // piece Paint gives "", even if Dye has written a colour.
  return piece.Dye(dyed, item.colorId).Paint(dyed);
}

std::string WeaponIcon(Assets& assets, int weaponId, int level) {
  const Design weapon = WeaponDesign(assets, weaponId, level);
  // An arrow would only clutter the icon of its bow.
  if (const std::string second = weapon.Get("second"); second.empty() || second == "arrow") {
    return weapon.Picture("items/weapon", {"weapon", "frame"});
  }
  return weapon.Picture("items/weapon_and_shield", {"weapon", "second", "frame"});
}

std::string ElementIcon(Assets& assets, int element, int level) {
  // Only level 2 doubles the sign; every other level draws it once.
  return Design(assets, "elements", element)
      .Picture(level == 2 ? "items/element_twice" : "items/element");
}

std::string MountIcon(Assets& assets, int mountId) {
  return Design(assets, "mounts", mountId).Picture("items/mount", {"breed", "barding"});
}

std::string PetIcon(Assets& assets, int petId) { return Design(assets, "pets", petId).Picture(); }

std::string GuildFlagIcon(Assets& assets, int flagId, int bannerId) {
  // The flag's row gives the colours and the banner's row gives just its sign. An unknown banner
  // sets the sign to "none" and still yields a flag, while an unknown flag yields "".
  return Design(assets, "guild_flags", flagId)
      .Set("sign", Design(assets, "guild_signs", bannerId).Get("sign", "none"))
      .Picture("items/guild_flag");
}

std::string LevelShieldIcon(int level) {
  return "items/level_shield/tier" + std::to_string(LevelShieldTier(level));
}

// Every number but male, 0 included, gives the female sign.
std::string GenderIcon(int gender) { return gender == male ? "items/male" : "items/female"; }

}  // namespace craterwind::avatar
