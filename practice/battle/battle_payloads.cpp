/*
 * Turns a battle and its seats into the messages that its server and its clients get. The lobby,
 * password and fid in SignInData are the ones that RoomOrder and PlayerData give the server, so
 * both sides hold the same values. Nothing here changes the battle: each call reads the seat as it
 * stands, so its build and items must be filled in before.
 */
#include "practice/battle/battle_payloads.h"

#include "practice/battle/battle_servers.h"
#include "session/names.h"

namespace craterwind::practice {
namespace {

// The voice follows from the character's id alone, as id 7 gives 7 % 3 = 1, so every client is
// told the same one.
constexpr int voiceCount = 3;

// The server halves the places of a battle with bots.
int Places(const Battle& battle) {
  // The seats of a war would count a character again each time it joins, so the ordered number is
  // used.
  if (battle.IsWar()) return battle.order.warPlaces;
  // Three players against bots have 3 seats and ask for 6 places, which the server halves to 3
  // again; three against three have 6 seats and ask for 6.
  return static_cast<int>(battle.seats.size()) * (battle.order.bots.count > 0 ? 2 : 1);
}

}  // namespace

// The battle must hold its server by now, as the number is read from it.
net::Json RoomOrder(const Battle& battle) {
  const BattleOrder& order = battle.order;
  return net::Json::Object({
      {"lobbyid", battle.lobbyId},
      {"password", battle.password},
      {"player", Places(battle)},
      {"Bot", order.bots.count > 0},
      {"ArenaId", order.map},
      {"ServerNum", battle.server->Number()},
      {"Scene", 0},
      {"GameMode", order.mode},
      {"BattleType", order.battleType},
      {"BotLevel", order.bots.level},
      {"BotNumber", order.bots.count},
      {"BotId1", order.bots.firstId},
      {"BotId2", order.bots.otherId},
      {"landName", order.landName},
      {"guildName", order.owner.name},
      {"enemyName", order.attacker.name},
      {"ownerLevel", order.owner.level},
      {"attackLevel", order.attacker.level},
      {"ownerELevel", order.owner.buildingLevel},
      {"attackELevel", order.attacker.buildingLevel},
  });
}

// To the battle server a weapon's level is its evolution; forging only shows in the stats.
net::Json PlayerData(const Seat& seat) {
  const Look& look = seat.character.look;
  // The second weapon's level comes from the build and not from the look, as in Appearance.
  net::Json data = net::Json::Object({
      {"cid", seat.character.Cid()},
      {"fid", seat.fid},
      {"team", seat.team},
      {"tag", seat.tag},
      {"mount", look.mount},
      {"gunId", look.gunId},
      {"weaponType", look.weaponType},
      {"weaponlevel", look.energylevel},
      {"gunId2", look.gunId2},
      {"weaponType2", look.weaponType2},
      {"weaponlevel2", seat.build.energylevel2},
      {"guildPos", seat.character.guildPos},
      {"equip1", seat.items[0]},
      {"equip2", seat.items[1]},
      {"equip3", seat.items[2]},
  });
  // The stats go in flat, with the weapon's index after each key: the first entry's keys end in 0
  // and the next one's in 1, so the order of the build's stats matters.
  for (int weapon = 0; const FighterStats& stats : seat.build.stats) {
    for (const auto& [key, stat] : battle_server::statKeys) {
      data.Set(fmt::format("{}{}", key, weapon), stats.*stat);
    }
    ++weapon;
  }
  return data;
}

// Holds the room's password and the seat's fid, so it goes to that seat's own player only;
// Appearance, which others get too, adds neither.
net::Json SignInData(const Battle& battle, const Seat& seat) {
  return net::Json::Object({
      {"lobby", battle.lobbyId},
      {"fid", seat.fid},
      {"team", seat.team},
      {"pass", battle.password},
      {"mount", seat.character.look.mount},
      {"gunId", seat.character.look.gunId},
      {"GameMode", battle.order.mode},
      {"BattleType", battle.order.battleType},
      {"myCid", seat.character.Cid()},
  });
}

// The socket id is empty when the character has no player connected.
net::Json Appearance(const Seat& seat, const std::string& socketId) {
  const Character& character = seat.character;
  return net::Json(character.look)
      .Set("id", socketId)
      .Set("cid", character.Cid())
      .Set("tag", seat.tag)
      .Set("username", character.name)
      .Set("charname", character.name)
      .Set("guildName", character.guildName)
      .Set("GuildPos", AtOr(session::GuildPosName, character.guildPos))
      .Set("GuildId", character.guildId)
      .Set("level", character.level)
      .Set("teamId", seat.team)
      .Set("facingRight", seat.team == battle_protocol::redTeam)
      .Set("pet", character.look.petId)
      .Set("Equipment1", seat.items[0])
      .Set("Equipment2", seat.items[1])
      .Set("Equipment3", seat.items[2])
      .Set("dnaVoice", character.id % voiceCount)
      .Set("energylevel2", seat.build.energylevel2);
}

}  // namespace craterwind::practice
