/*
 * Turns rooms that are ready to start into battles, looking at them on each tick. A dungeon room
 * goes alone after its wait; another room goes with a matching rival at once, or against bots when
 * its wait runs out. Both ways end in Launch, which moves its rooms out of Starting whether or not
 * the battle could be ordered. That keeps a rival taken early in the loop from being launched
 * again when the loop reaches it.
 */
#include "practice/rooms/matchmaker.h"

#include <algorithm>

#include "practice/battle/battles.h"
#include "practice/rooms/rooms.h"

namespace craterwind::practice {
namespace {

constexpr int highestBotLevel = 50;
constexpr int lastBotId = 11;
// These are on foot and lightly armed, for the opponents of beginners.
constexpr int lastHumbleBotId = 4;
constexpr int lastBeginnerLevel = 5;

}  // namespace

Matchmaker::Matchmaker(Backend& backend) : Feature(backend) {
  backend.runtime.Every(Phase::Tick, this, [this] { Tick(); });
}

void Matchmaker::Tick() {
  for (Room& room : backend.Get<Rooms>().all) {
    if (room.status == Room::Status::Starting) Consider(room);
  }
}

void Matchmaker::Consider(Room& room) {
  const ValueTable& table = backend.Table("rooms");
  const double waited = backend.runtime.Now() - room.startedAt;
  if (room.kind == RoomKind::Dungeon) {
    if (waited < table.Float("DungeonWait")) return;
    return Launch({.mode = GameMode::Adventure, .map = room.mode, .teams = {room.Members(), {}}},
                  {&room});
  }

  // Sought before the wait is looked at, so bots only step in while no rival is there.
  if (Room* rival = RivalOf(room)) {
    BattleOrder order = ArenaOrder(room);
    order.teams.back() = rival->Members();
    return Launch(std::move(order), {&room, rival});
  }
  // True when someone outside the room is connected: three players and a room of two, for example.
  // It only picks which wait applies.
  const bool company = std::ssize(backend.Players()) > room.Size();
  if (waited < table.Float(company ? "BotWaitInCompany" : "BotWaitAlone")) return;
  BattleOrder order = ArenaOrder(room);
  order.bots = BotsFor(room);
  Launch(std::move(order), {&room});
}

Room* Matchmaker::RivalOf(const Room& room) const {
  for (Room& other : backend.Get<Rooms>().all) {
    // The room would match itself in all the other tests. The first match in the list wins,
    // however long others have waited.
    if (&other != &room && other.status == Room::Status::Starting && other.kind == room.kind &&
        other.mode == room.mode && other.Size() == room.Size()) {
      return &other;
    }
  }
  return nullptr;
}

BattleOrder Matchmaker::ArenaOrder(const Room& room) const {
  return {.mode = GameMode::Arena,
          .battleType = room.mode,
          .map = backend.runtime.Rng().Int(1, backend.Table("rooms").Int("LastMap") + 1),
          .teams = {room.Members(), {}}};
}

Bots Matchmaker::BotsFor(const Room& room) const {
  const ValueTable& table = backend.Table("rooms");
  int levels = 0;
  for (const Character* member : room.Members()) levels += member->level;
  // Whole-number average: levels 10 and 13 give 11, before the mode's addition and the cap. The
  // room needs a member, as its size is the divisor.
  const int level =
      std::min(levels / room.Size() + table.Int("ArenaBotLevels_", room.mode), highestBotLevel);
  const int ids = level <= lastBeginnerLevel ? lastHumbleBotId : lastBotId;
  // The remainder wraps the second id round, keeping it different from the first: with 11 ids, a
  // draw of 10 gives ids 11 and 1.
  const int first = backend.runtime.Rng().Int(0, ids);
  return {.count = room.mode == battle_protocol::royalArena ? table.Int("RoyalBots") : room.Size(),
          .level = level,
          .firstId = 1 + first,
          .otherId = 1 + (first + 1) % ids};
}

void Matchmaker::Launch(BattleOrder order, std::initializer_list<Room*> rooms) const {
  Ref<Battle> battle;
  try {
    battle = backend.Get<Battles>().Order(std::move(order));
  } catch (const Error& failure) {
    backend.Log().Warn("A room's battle could not be started: {}", failure.what());
  }
  // After a failed order the battle is empty, and the rooms return to Waiting instead of being
  // tried again each tick. The status is set before Publish, so that the room is published as
  // waiting.
  for (Room* room : rooms) {
    room->battle = battle;
    room->fighters = room->Size();
    room->status = battle ? Room::Status::Fighting : Room::Status::Waiting;
    if (battle) continue;
    backend.Get<Rooms>().Publish(*room);
    backend.Get<Rooms>().TellUnstarted(*room);
  }
}

}  // namespace craterwind::practice
