// The name, guild, gender and level shown with an avatar: the template "avatar/name_plate".
#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace craterwind::avatar {

// Which of the six level shields a level gets.
int LevelShieldTier(int level);

class NamePlate : public Behaviour {
 public:
  void SetNames(const std::string& character, const std::string& guild,
                const std::string& position);
  void SetLevel(int level);
  void ShowLevelShield(int level);
  void ShowGender(int gender);
  void SetNameColor(Color color);

 private:
  Bound<ui::Text> CharNameTMP{this, "CharNameTMP"};
  Bound<ui::Text> GuildNameTMP{this, "GuildNameTMP"};
  Bound<ui::Text> PosNameTMP{this, "PosNameTMP"};
  Bound<ui::Text> LevelTXt{this, "LevelTXt"};
  Bound<ui::Image> ShieldImg{this, "ShieldImg"};
  Bound<ui::Image> genderImg{this, "genderImg"};
};

}  // namespace craterwind::avatar
