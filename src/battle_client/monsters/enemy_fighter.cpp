/*
 * Dresses a fighter that the battle server spawns, from the values of its port and a row of the
 * bandit table. OnStartClient makes a look and a name of them, fills the CharManagerDm beside it
 * and calls IStart, and only then turns to the FighterView and to the shots to be foreseen. A bot
 * goes on to get its level shield and a face on the battle screen. EnemyPose shares the lookup and
 * the look, but shows a figure alone, with no port behind it.
 */
#include "battle_client/monsters/enemy_fighter.h"

#include "avatar/char_manager.h"
#include "avatar/char_manager_pose.h"
#include "battle_client/game_manager_rt.h"
#include "battle_client/hud/fighter_status.h"
#include "battle_client/shots/shot_foresight.h"
#include "engine/scene/element.h"
#include "fighter_presentation/fighter_view.h"
#include "session/names.h"

namespace craterwind::battle_client {
namespace {

using battle_protocol::blueTeam;
using battle_protocol::redTeam;
using Enemy = battle_protocol::EnemyFighterPort::Values;

constexpr int firstBandit = 1;
constexpr int adventureBattle = 2;
constexpr int facesOnASide = 3;

// Row 0 is refused along with the ids that the table does not hold, and row 1 stands in for them,
// so a caller gets a look to draw in any case.
const session::BanditLook& FindBandit(Runtime& runtime, int banditsId) {
  if (banditsId >= firstBandit && InRange(session::BanditsData, banditsId)) {
    return At(session::BanditsData, banditsId);
  }
  // An enemy that cannot be seen would still shoot.
  runtime.Log().Warn("There is no bandit look {}", banditsId);
  return At(session::BanditsData, firstBandit);
}

// The session's conversion comes first, and the cape and the flag are then written over what it
// gave.
avatar::Look LookOf(const session::BanditLook& bandit, int flag) {
  avatar::Look look = session::LookOf(bandit);
  look.Capa_ItemId = bandit.CapaId;
  look.Flag = flag;
  look.HideCape = bandit.HideCape;
  return look;
}

// Teams 2 and 3 are blue, and any other number, 0 included, is red.
int TeamColour(int team) { return team == 2 || team == 3 ? blueTeam : redTeam; }

// A bot's name goes by its bandit row, and any other fighter's by its MonId, in a list for its
// side. An id that the list does not hold gives an empty name.
std::string_view NameOf(const Enemy& enemy) {
  namespace names = session::MonData;
  if (enemy.isBot) return AtOr(names::BotName, enemy.BanditsId, "");
  if (TeamColour(enemy.Team) == redTeam) return AtOr(names::fname, enemy.MonId, "");
  return AtOr(names::name, enemy.MonId, "");
}

}  // namespace

void EnemyFighter::OnStartClient() {
  const Enemy& enemy = port.Values();
  const session::BanditLook& bandit = FindBandit(GetRuntime(), enemy.BanditsId);
  const avatar::Look look = LookOf(bandit, TeamColour(enemy.Team));

  auto& builder = GetObject().Get<avatar::CharManagerDm>();
  builder.CharName = NameOf(enemy);
  builder.BattleType = adventureBattle;
  builder.TeamId = look.Flag;
  builder.weaponId = look.GunId;
  builder.WeaponType = look.WeaponType;
  builder.CaravanId = enemy.isBot ? 0 : bandit.Caravan;
  builder.IStart(bandit.Mount, look, enemy.Level,
                 {.isEnemyFighter = !enemy.isBot, .isBot = enemy.isBot});

  auto& view = GetObject().Get<fighter_presentation::FighterView>();
  view.AnimNormalize();
  view.dnaVoice(enemy.dnaVoice, look.GenderId);
  // Its shots, and what hits show, are made ready while the battle counts down to its start.
  ForeseeFighting(GetRuntime());
  ForeseeMonsterShots(GetRuntime(), enemy.MonId);
  if (!enemy.isBot) return;

  view.ShowLevelShield();
  // The number is tested after the shield is shown, so a bot with a wrong one still stands in the
  // battle and lacks only its face.
  if (enemy.tagnum < 1 || enemy.tagnum > facesOnASide) {
    return GetRuntime().Log().Warn("No bot has the number {}", enemy.tagnum);
  }
  if (const Ref<GameManagerRT> screen = FindBattleScreen(GetRuntime())) {
    const Face face{
        .look = look, .NameChar = builder.CharName, .Facing = blueTeam, .Colorxx = blueTeam};
    // Bots' faces follow the first three places: a tagnum of 1 goes to place 4, and 3 goes to
    // place 6.
    screen->status->Addface(face, facesOnASide + enemy.tagnum, "");
  }
}

void EnemyPose::Read(Attributes& xml) { xml.Read("BanditsId", BanditsId); }

void EnemyPose::OnCreate() {
  const session::BanditLook& bandit = FindBandit(GetRuntime(), BanditsId);
  avatar::ShowFigure(GetObject(), LookOf(bandit, 0), bandit.Mount);
}

}  // namespace craterwind::battle_client
