/*
 * Carries the own character's arrival into the session and the menu, and keeps the hub's portrait
 * and the own name plate in step afterwards. A spawn first fills the session fields, then the
 * badge, tutorial and user panel, and only then reaches the feature screens through ownSpawn, so
 * listeners can read finished state. It needs an open menu scene, since the menu is dereferenced
 * unchecked; later changes of look or guild do nothing without an own avatar.
 */
#include "session/hub/menu_hub.h"

#include <algorithm>

#include "avatar/name_plate.h"
#include "session/guild_ranks.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"

namespace craterwind::session {

MenuHub::MenuHub(Runtime& runtime) : runtime(runtime) {
  runtime.Service<avatar::AvatarRequests>().viewProfile.Connect(
      this, [this](const auto& cid) { OpenProfile(cid); });
  // The next character may be another.
  runtime.Service<NetworkClient>().On("signIn", this, [this] { AlreadyBagdata = false; });
}

void MenuHub::TakeOwnSpawn(const net::Json& spawn, avatar::CharManager& avatar) {
  // Set first, because UserInfox reads the look through it further down.
  ownAvatar = avatar;
  auto& session = runtime.Service<UserAccountManager>();
  session.MyLevel = spawn.Int("level");
  session.isChat = true;
  session.purchase = spawn.Int("purchase");
  session.spurchase = spawn.Int("spurchase");
  session.tutorial = spawn.Int("tutorial");
  // The figure wears the rank by its name; no name, or none of a rank, is no guild.
  const std::string rankName = spawn.Text("GuildPos");
  // The search starts at Recruit, so a name that matches an entry below index 3 still counts as no
  // guild.
  const auto rank =
      std::ranges::find(GuildPosName.begin() + guild::recruit, GuildPosName.end(), rankName);
  // Measured from the start of the table, not of the search: a match on the first name searched
  // gives 3.
  session.MyGuildRank =
      rank == GuildPosName.end() ? 0 : static_cast<int>(std::distance(GuildPosName.begin(), rank));
  session.isLobby = true;

  MenuManagerControl& menu = Menu();
  menu.alarmManager->Alarm(Badge::Tasks, spawn.Int("quest"));
  menu.tutorManager->tutorNumb = session.tutorial;
  menu.tutorManager->LoadStart();
  UserInfox(spawn);
  ownSpawn.Emit(spawn);
  // At level 5 with levelReward 4 the request goes out; with levelReward 5 it does not.
  if (spawn.Int("levelReward") < session.MyLevel) {
    runtime.Service<NetworkClient>().Emit("LevelUpReward");
  }
}

void MenuHub::UserInfox(const net::Json& spawn) const {
  Menu().userInfo->LoadStart({.look = ownAvatar->playerData->look,
                              .FrameId = spawn.Int("FrameId"),
                              .nameValue = spawn.Text("charname"),
                              .levelValue = spawn.Int("level"),
                              .LevelExp = spawn.Int("LevelExp"),
                              .LevelMaxExp = spawn.Int("LevelMaxExp")});
}

void MenuHub::Redress(const avatar::Look& look) const {
  if (!ownAvatar) return;
  ownAvatar->Redress(look);
  Menu().userInfo->ShowFace(look);
}

void MenuHub::ShowOwnGuild(const std::string& guild, const std::string& position) const {
  if (!ownAvatar) return;
  avatar::CharManager& own = *ownAvatar;
  own.GuildName = guild;
  own.PosName = position;
  // The names are stored on the avatar above even when it has no plate to show them.
  if (avatar::NamePlate* plate = own.Plate()) plate->SetNames(own.CharName, guild, position);
}

}  // namespace craterwind::session
