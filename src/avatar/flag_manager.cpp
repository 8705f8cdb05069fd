/*
 * Draws a guild's flag on the image of its object, from two numbers that are bounded before they
 * reach the tables.
 */
#include "avatar/flag_manager.h"

#include "avatar/icons.h"

namespace craterwind::avatar {
namespace {

// With five choices 4 is kept, while 5 and -1 become 0.
int Bounded(int id) { return id >= 0 && id < flagChoices ? id : 0; }

}  // namespace

std::string GuildFlag(Assets& assets, int bgId, int iconId) {
  return GuildFlagIcon(assets, Bounded(bgId), Bounded(iconId));
}

void FlagManager::LoadStart() {
  GetObject().Get<ui::Image>().SetPicture(GuildFlag(GetRuntime().GetAssets(), bgId, iconId));
}

void FlagManager::LoadStart(int background, int icon) {
  bgId = background;
  iconId = icon;
  LoadStart();
}

}  // namespace craterwind::avatar
