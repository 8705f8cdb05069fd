// The picture of every item, by its ids. Each is one square picture for a ui::Image or a Sprite;
// an id outside its catalogue gives "", which draws nothing.
#pragma once

#include <string>

#include "avatar/look.h"

namespace craterwind::inline engine {
class Assets;
}

namespace craterwind::avatar {

struct IconKey {
  int kind = 0;       // the item's TypeClass, 1-21
  int id = 0;         // within the kind
  int level = 0;      // a weapon's evolution, 0-6
  int colorId = 0;    // of a cape or of hair
  int gender = male;  // of the head that shows hair or eyes
};

std::string ItemIcon(Assets& assets, const IconKey& item);
// What colour `colorId` makes of a hair or a cape, as "#RRGGBB": colour 0 leaves the piece in its
// own. "" for anything that takes no dye.
std::string DyedColor(Assets& assets, const IconKey& item);
std::string WeaponIcon(Assets& assets, int weaponId, int level);
// Elements 1-9; one of level 2 shows its sign twice.
std::string ElementIcon(Assets& assets, int element, int level = 1);
// Mounts 1-6 and pets 1-11.
std::string MountIcon(Assets& assets, int mountId);
std::string PetIcon(Assets& assets, int petId);
// Flags 0-9 with signs 0-29.
std::string GuildFlagIcon(Assets& assets, int flagId, int bannerId);

// The shield behind a character's level, and the sign of a gender.
std::string LevelShieldIcon(int level);
std::string GenderIcon(int gender);

}  // namespace craterwind::avatar
