// A guild's flag on a screen, drawn from its two numbers.
//
//   <Include template="avatar/flag" id="flag" size="80"/>
//
//   Bound<avatar::FlagManager> flag{this, "flag"};
//   flag->LoadStart(guild.bgId, guild.iconId);
//
// The guild panels, the conquest map, the boards and the pre-battle screen of a war all draw a
// guild's flag this way. The numbers come from the backend unchecked: one outside the five of
// its kind draws the first.
#pragma once

#include "engine/ui/image.h"

namespace craterwind::avatar {

inline constexpr int flagChoices = 5;  // backgrounds, and icons

// The picture of that flag.
std::string GuildFlag(Assets& assets, int bgId, int iconId);

class FlagManager : public Behaviour {
 public:
  int bgId = 0;
  int iconId = 0;

  // Redraws from bgId and iconId.
  void LoadStart();
  void LoadStart(int background, int icon);

 private:
  void OnCreate() override { LoadStart(); }
};

}  // namespace craterwind::avatar
