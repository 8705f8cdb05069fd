/*
 * Builds fighters in a fixed sequence: instantiate, set up, enter in the roster, dress if it is an
 * enemy, and only then spawn on the server, so that a fighter is complete when it is spawned.
 * Players come one at a time through SpawnPlayer. Bots, monsters and friends share MakeEnemy,
 * which works from an EnemySheet. `currentWave` ties the adventure parts together: it selects the
 * monsters, their levels, the friends and the ships.
 */
#include "battle_rules/referee/spawner.h"

#include "battle_rules/fighter/enemy_looks.h"
#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/map/map_connector.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_server/client_instance.h"
#include "battle_server/player_settings.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::battle_rules {
namespace {

// Fighters drop onto the ground from here; those that float stay at their height.
constexpr float dropHeight = 4;
constexpr float floatHeight = 2;

constexpr int playersPerTeam = 3;
constexpr int voiceCount = 3;
// Indexed by bot id. The result serves as the bot's MonsterType, while the id itself is still
// passed to Dress.
constexpr std::array<int, battle_server::botIdCount> botMonsters{1,  14, 15, 16, 17, 18,
                                                                 15, 19, 20, 21, 22, 23};

int RandomVoice(const MotorRB& fighter) { return fighter.GetRuntime().Rng().Int(0, voiceCount); }

}  // namespace

void Spawner::SpawnPlayer(battle_server::ClientInstance& client) {
  const battle_server::Loadout& loadout = client.Settings().GetLoadout();
  // In a war the place depends on the team alone, so team mates share a starting point; in other
  // modes each tag has its own.
  const int index = IsWar(referee.Mode()) ? loadout.team : loadout.tag;
  const Vec2 place{battle_server::ArenaPos(referee.Mode(), referee.ArenaId(), index), dropHeight};

  Object& object = referee.Server().Instantiate("battle/fighter/player", referee.Here(place));
  auto& fighter = object.Get<MotorRB>();
  fighter.SetUpPlayer(referee, client, index);
  referee.roster.Add(fighter, client);
  // SpawnBots draws on this pool for the strength of its bots, so players have to be added before
  // it runs.
  botStats.Add(fighter.stats);
  // A red player is an attacker; entering restarts the count of rounds without one, which would
  // otherwise end the war.
  if (loadout.team == redTeam) referee.rounds.NoteAttacker();
  referee.Server().Spawn(object, client.Owner());
  referee.port.Send(
      referee_message::ObserversTeleport{fighter.GetNetworkObject(), {place.x, place.y}});
  // Last, because it may send messages to the owner and start a routine on a fighter that must
  // already be in the roster and spawned.
  referee.opening.Arrived(fighter);
}

void Spawner::SpawnBots() {
  if (referee.Mode() != GameMode::Arena || !referee.Room().Bot) return;
  for (int i = 0; i < referee.Room().BotNumber; ++i) {
    // Bots take the seats of team 2 that its players have left free.
    const int number = referee.roster.TeamAlive(blueTeam) + 1;
    // SpawnBot adds its bot to the roster, so the number rises by itself from turn to turn. With
    // one blue player and three bots asked for, the turns give 2, 3 and 4, and the last is
    // skipped.
    if (number <= playersPerTeam) SpawnBot(number);
  }
}

// `number` is the seat within the blue team, from 1 to 3. The sheet's tag continues after the red
// seats, so seat 2 becomes tag 5, which also selects its place in the arena. Dress gets the seat,
// not the tag.
void Spawner::SpawnBot(int number) {
  const battle_server::RoomDetails& room = referee.Room();
  const int botId = number == 1 ? room.BotId1 : room.BotId2;
  const EnemySheet sheet{.kind = FighterKind::Bot,
                         .MonsterType = At(botMonsters, botId),
                         .tagNumber = number + playersPerTeam,
                         .stats = botStats.BotStats(referee.Data(), room.BotLevel)};
  MotorRB& bot = MakeEnemy(
      sheet, battle_server::ArenaPos(GameMode::Arena, room.ArenaId, sheet.tagNumber), true);
  bot.GetObject().Get<EnemyFighter>().Dress({.dnaVoice = RandomVoice(bot),
                                             .Level = room.BotLevel,
                                             .tagnum = number,
                                             .isBot = true,
                                             .TypeMon = 1,
                                             .Team = blueTeam,
                                             .BanditsId = botId,
                                             .MonId = sheet.MonsterType});
  referee.Server().Spawn(bot.GetObject());
  bot.ResetAnim();
}

void Spawner::SpawnFirstWave() {
  // Has to come first: it raises `currentWave` from 0 to 1, and SpawnFriend looks up its friends
  // by that number.
  SpawnNextWave();
  SpawnFriend();
}

void Spawner::SpawnNextWave() {
  ++currentWave;
  SpawnWave();
}

void Spawner::NextWaveType1() {
  if (!OnLastWave()) SpawnNextWave();
}

void Spawner::SpawnFriend() {
  for (const auto& slot : battle_server::WaveFriends(referee.ArenaId(), currentWave)) {
    SpawnEnemy(
        {.kind = FighterKind::Friend, .MonsterType = slot.type, .stats = MonsterStats(slot.level)},
        slot.x);
  }
}

void Spawner::SpawnWave() {
  const auto wave = battle_server::WaveMonsters(referee.ArenaId(), currentWave);
  referee.Log().Info("Number of Spawn: {}", wave.size());
  // `place` counts from 1 in the order of the wave's list and helps choose the level, so
  // reordering the list would change how strong its monsters are.
  for (int place = 1; const auto& slot : wave) {
    const int level = referee.Data().MonsterLevel(referee.ArenaId(), currentWave, place++);
    SpawnEnemy({.MonsterType = slot.type, .stats = MonsterStats(level)}, slot.x);
  }
  referee.Map().ShipGoNavy(currentWave);
}

bool Spawner::OnLastWave() const {
  return currentWave >= battle_server::AdventureWave(referee.ArenaId());
}

// `humanLike` decides both the template in MakeEnemy and the component dressed here. The two must
// agree, since EnemyFighter is fetched from the bot template and EnemyManager from the beast.
void Spawner::SpawnEnemy(const EnemySheet& sheet, int x) {
  const battle_server::MonsterKind& type = KindOf(sheet);
  const bool humanLike = type.HumanLike();
  MotorRB& enemy = MakeEnemy(sheet, static_cast<float>(x), humanLike);
  Object& object = enemy.GetObject();
  if (humanLike) {
    object.Get<EnemyFighter>().Dress({.dnaVoice = RandomVoice(enemy),
                                      .TypeMon = 1,
                                      .Team = enemy.Team(),
                                      .BanditsId = type.bid,
                                      .MonId = sheet.MonsterType});
  } else {
    object.Get<EnemyManager>().Dress({.EnemyId = sheet.MonsterType, .MonId = sheet.MonsterType});
  }
  referee.Server().Spawn(object);
  // Turns monsters toward their closest enemy; friends keep the direction they were set up with.
  if (!enemy.IsFriend()) enemy.FaceClosestEnemy();
}

MotorRB& Spawner::MakeEnemy(const EnemySheet& sheet, float x, bool humanLike) {
  const float y = KindOf(sheet).Floats() ? floatHeight : dropHeight;
  auto& enemy = referee.Server()
                    .Instantiate(humanLike ? "battle/fighter/bot" : "battle/fighter/beast",
                                 referee.Here({x, y}))
                    .Get<MotorRB>();
  enemy.SetUpEnemy(referee, sheet);
  // Counts toward TeamAlive from here on, even before the caller has spawned it.
  referee.roster.Add(enemy);
  return enemy;
}

}  // namespace craterwind::battle_rules
