/*
 * Writes names, level, gender and colour straight into the plate's bound texts and images, keeping
 * no copy of the values.
 */
#include "avatar/name_plate.h"

#include "avatar/icons.h"

namespace craterwind::avatar {

// Whole-number division makes the tiers: 11 to 20 give 1, 21 gives 20 / 20 + 1 = 2, and 100 gives
// 99 / 20 + 1 = 5.
int LevelShieldTier(int level) { return level > 10 && level <= 100 ? (level - 1) / 20 + 1 : 0; }

void NamePlate::SetNames(const std::string& character, const std::string& guild,
                         const std::string& position) {
  CharNameTMP->SetText(character);
  GuildNameTMP->SetText(guild);
  GuildNameTMP->Show(!guild.empty());
  PosNameTMP->SetText(position);
  PosNameTMP->Show(!position.empty());
}

void NamePlate::SetLevel(int level) { LevelTXt->SetText(std::to_string(level)); }

void NamePlate::ShowLevelShield(int level) { ShieldImg->SetPicture(LevelShieldIcon(level)); }

void NamePlate::ShowGender(int gender) {
  genderImg->SetPicture(GenderIcon(gender));
  genderImg->Show();
}

void NamePlate::SetNameColor(Color color) {
  CharNameTMP->SetColor(color);
  GuildNameTMP->SetColor(color);
}

}  // namespace craterwind::avatar
