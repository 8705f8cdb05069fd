// A player's level shield, name and gender sign, as the template "rooms/player_badge" shows them.
#pragma once

#include <string>

#include "avatar/icons.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace craterwind::rooms {

// `holder` is the badge or any object above it.
inline void FillPlayerBadge(Object& holder, const std::string& name, int level, int gender) {
  holder.Part<ui::Image>("ShieldImg").SetPicture(avatar::LevelShieldIcon(level));
  holder.Part<ui::Text>("LevelTxt").SetText(std::to_string(level));
  holder.Part<ui::Text>("NameTxt").SetText(name);
  holder.Part<ui::Image>("genderImg").SetPicture(avatar::GenderIcon(gender));
}

}  // namespace craterwind::rooms
