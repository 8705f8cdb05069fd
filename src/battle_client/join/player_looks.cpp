#include "battle_client/join/player_looks.h"

#include "avatar/look_reader.h"
#include "avatar/profile_taps.h"
#include "battle_client/camera/cameraman.h"
#include "battle_client/hud/fighter_status.h"
#include "battle_client/hud/round_clock.h"
#include "battle_client/join/battle_join.h"
#include "battle_client/messages/fighter_link.h"
#include "battle_client/shots/shot_foresight.h"
#include "fighter_presentation/fighter_view.h"
#include "session/network_client.h"

namespace craterwind::battle_client {
namespace {

avatar::Look ReadFighter(const net::Json& data) {
  avatar::Look look = avatar::ReadLook(data);
  look.GunId2 = data.Int("gunId2");
  look.WeaponEnergyLevel2 = data.Int("energylevel2");
  look.WeaponType2 = data.Int("weaponType2");
  const int team = data.Int("teamId");
  if (team == battle_protocol::redTeam || team == battle_protocol::blueTeam) look.Flag = team;
  return look;
}

void Dress(Object& fighter, const net::Json& data) {
  const avatar::Look look = ReadFighter(data);
  auto& builder = fighter.Get<avatar::CharManagerDm>();
  builder.cid = data.Text("cid");
  builder.CharName = look.CnameX;
  builder.GuildName = data.Text("guildName");
  builder.PosName = data.Text("GuildPos");
  builder.GuildId = data.At("GuildId").AsInt().value_or(0);
  builder.TeamId = data.Int("teamId");
  builder.weaponId = look.GunId;
  builder.weaponId2 = look.GunId2;
  builder.WeaponType = look.WeaponType;
  builder.WeaponType2 = look.WeaponType2;
  builder.IStart(data.Int("mount"), look, data.Int("level"));

  auto& view = fighter.Get<fighter_presentation::FighterView>();
  view.AnimNormalize();
  view.dnaVoice(data.Int("dnaVoice"), look.GenderId);
}

}  // namespace

void PlayerLooks::OnCreate() {
  auto& link = Service<session::NetworkClient>();
  link.On("spawnLobby", this, &PlayerLooks::spawnLobby);
  link.On("GetMe", this, &PlayerLooks::GetMe);
  Service<avatar::AvatarRequests>().GetMe.Connect(this, &PlayerLooks::AskAbout);
}

void PlayerLooks::OnStart() { Start(WatchForRivals()); }

Routine PlayerLooks::WatchForRivals() {
  constexpr float checkSeconds = 1;
  for (;;) {
    co_await Seconds(checkSeconds);
    std::erase_if(rivals, [](const Ref<Object>& rival) { return !rival; });
    if (!rivals.empty()) rivalsCame = true;
    // Once rivals have fallen and been sent out, or left, none is still to come.
    WarWaitsYet->Show(!rivalsCame);
    WarWaitsAgain->Show(rivalsCame);
    WarWaits->Show(IsWar(screen->GameMode) && screen->myMotorRb && rivals.empty() &&
                   !screen->clock->WaitEnded());
  }
}

void PlayerLooks::OnFrame() { avatar::ViewTappedProfile(GetRuntime()); }

void PlayerLooks::spawnLobby(const net::Json& data) {
  const int team = data.Int("teamId");
  const Face face{.look = avatar::ReadLook(data),
                  .NameChar = data.Text("charname"),
                  .FrameId = data.Int("FrameId"),
                  .Facing = team,
                  .Colorxx = team};
  if (IsOwn(data)) screen->join->allReadyPlayer();
  screen->status->Addface(face, data.Int("tag"), data.Text("cid"));
}

// A battle server spawns each fighter once. One that spawned a fighter again and again, or
// fighters that nobody plays, could flood the link to the backend: a fighter is asked about once
// while an ask is out, and the answer dresses the one that is there when it comes. The backend
// does not answer for a fighter that nobody plays.
void PlayerLooks::AskAbout(const avatar::charLocator& who) {
  const double now = GetRuntime().Now();
  std::erase_if(unanswered, [now](const Ask& ask) { return now - ask.at > answerSeconds; });
  if (std::ranges::find(unanswered, who.idChar, &Ask::cid) != unanswered.end()) return;
  if (unanswered.size() >= mostUnanswered) {
    if (std::exchange(toldOfTooMany, true)) return;
    return Log().Warn(
        "The battle server spawned more fighters than the {} that are asked about "
        "at once; the rest stay undressed",
        mostUnanswered);
  }
  unanswered.push_back({who.idChar, now});
  Service<session::NetworkClient>().Emit(
      "GetMe", net::Json::Object({{"tag", who.tag}, {"idChar", who.idChar}}));
}

void PlayerLooks::GetMe(const net::Json& data) {
  const std::string cid = data.Text("cid");
  std::erase_if(unanswered, [&cid](const Ask& ask) { return ask.cid == cid; });
  // The player may have left since the question.
  const Ref<Object> fighter = FindPlayerFighter(GetRuntime(), cid);
  if (!fighter) return;
  if (data.Int("teamId") == screen->TeamId) {
    screen->cameraman->AddObj(*fighter);
  } else {
    Enlist(rivals, *fighter);
  }
  Dress(*fighter, data);
  // The fighter's shots and blasts are made ready while the battle counts down to its start.
  const avatar::Look look = ReadFighter(data);
  ForeseeFighting(GetRuntime());
  ForeseeShots(GetRuntime(), look.GunId, look.WeaponLevel);
  // The backend may leave out the second weapon's level.
  const net::Json* level2 = data.Find("weaponlevel2");
  const int weaponLevel2 = level2 != nullptr ? level2->AsInt().value_or(0) : look.WeaponLevel;
  if (look.GunId2 != 0) ForeseeShots(GetRuntime(), look.GunId2, weaponLevel2);
  auto& view = fighter->Get<fighter_presentation::FighterView>();
  ForeseeMount(GetRuntime(), view.Rig().mountId);
  if (!IsOwn(data)) return;
  screen->cameraman->SetMyPlayer(*fighter);
  view.AimShow();
  if (look.GunId2 != 0) screen->NameSwitchAhead(look.GunId2, weaponLevel2);
  view.SelectMe();
  // One dot, on the fighter that is the player's now.
  if (ownDot && ownDot->Parent() == fighter.Get()) return;
  if (ownDot) ownDot->Destroy();
  ownDot = fighter->Instantiate("battle_client/own_dot");
}

bool PlayerLooks::IsOwn(const net::Json& data) const {
  return data.Text("id") == Service<session::NetworkClient>().ClientID;
}

}  // namespace craterwind::battle_client
