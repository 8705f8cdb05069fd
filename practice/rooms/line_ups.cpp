/*
 * Describes a player's battle to the screens shown before it begins. The constructor ties each
 * request name to a reply name and, for the info requests, to a function that turns the battle
 * into one flat object with numbered or prefixed keys. Each answer is read afresh from the battle
 * that Battles finds for the asking player, so nothing is stored here. Without a battle an info
 * request gets no reply, while a check is still answered.
 */
#include "practice/rooms/line_ups.h"

#include <algorithm>

#include "practice/battle/battles.h"
#include "session/names.h"

namespace craterwind::practice {
namespace {

using net::Json;

Json Contender(const Character& character) {
  const Look& look = character.look;
  return Json(look)
      .Set("id", character.Cid())
      .Set("level", character.level)
      .Set("pet", look.petId)
      .Set("GuildName", character.guildName)
      .Set("charname", character.name)
      .Set("hideCup", look.HideCup)
      .Set("hideCape", look.HideCape)
      .Set("posName", AtOr(session::GuildPosName, character.guildPos));
}

// The client knows places only for teams of one size, so the smaller team has unfilled ones.
void AddTeam(Json& info, std::string_view side, const std::vector<Character*>& team, int places) {
  for (int place = 1; place <= places; ++place) {
    const std::string prefix = fmt::format("{}_{}_", side, place);
    // Null past the end of the smaller team: two members over three places give Red_3_real as 0
    // and no other Red_3 key.
    const Character* character = AtOr(team, place - 1);
    info.Set(prefix + "real", character != nullptr ? 1 : 0);
    if (character == nullptr) continue;
    const Json fields = Contender(*character);
    for (const std::string& key : fields.Keys()) info.Set(prefix + key, fields.At(key));
  }
}

Json Setting(const BattleOrder& order) {
  return Json::Object(
      {{"ArenaMapId", order.map}, {"GameMode", order.mode}, {"ArenaMode", order.battleType}});
}

Json ArenaInfo(const Battle& battle) {
  const auto& [red, blue] = battle.order.teams;
  const Bots& bots = battle.order.bots;
  // One fighter against three bots makes 3 places, and so an AllPlayer of 6, though only four
  // fight.
  const int places = std::max<int>(static_cast<int>(std::max(red.size(), blue.size())), bots.count);
  Json info = Setting(battle.order)
                  .Set("AllPlayer", 2 * places)
                  .Set("Bot", bots.count > 0)
                  .Set("BotLevel", bots.level)
                  .Set("BotNumber", bots.count);
  AddTeam(info, "Red", red, places);
  AddTeam(info, "Blue", blue, places);
  // Runs after AddTeam, which has marked a Blue place without a character as 0; the bots' 1 has to
  // be the last word.
  for (int place = 1; place <= bots.count; ++place) {
    info.Set(fmt::format("Blue_{}_real", place), 1);
    // Only the first bot has an id of its own: with three, BotId2 and BotId3 are the same.
    info.Set(fmt::format("BotId{}", place), place == 1 ? bots.firstId : bots.otherId);
  }
  return info;
}

Json AdventureInfo(const Battle& battle) {
  const auto& party = battle.order.teams.front();
  // Counts the party alone, not both sides as the arena does.
  Json info = Setting(battle.order).Set("AllPlayer", party.size());
  AddTeam(info, "Red", party, static_cast<int>(party.size()));
  return info;
}

Json WarInfo(const Battle& battle) {
  Json info = Setting(battle.order);
  // The order of this list is what the client sees: the attacker's keys end in 1, the owner's in
  // 2.
  for (int number = 1; const WarGuild* guild : {&battle.order.attacker, &battle.order.owner}) {
    const std::string suffix = std::to_string(number++);
    info.Set("GuildName" + suffix, guild->name);
    info.Set("bgId" + suffix, guild->bgId);
    info.Set("iconId" + suffix, guild->iconId);
  }
  return info;
}

}  // namespace

LineUps::LineUps(Backend& backend) : Feature(backend) {
  AnswerInfo("GetArenaInfo", "ArenaInfo", ArenaInfo);
  AnswerInfo("GetAdventureInfo", "AdventureInfo", AdventureInfo);
  AnswerInfo("GetWarInfo", "WarInfo", WarInfo);
  AnswerCheck("CheckLobbyArena", "LobbyRoomArena");
  AnswerCheck("CheckLobbyDungeons", "LobbyRoomDungeons");
  AnswerCheck("CheckWarArena", "LobbyWarArena");
}

// Whoever has no battle any more has already been sent back to the town.
void LineUps::AnswerInfo(const char* request, const char* reply, Json (*describe)(const Battle&)) {
  // The handler keeps the bare reply pointer, so the text must outlive it, as the constructor's
  // literals do.
  backend.On(request, this, [this, reply, describe](Player& player, const Json&) {
    if (const Battle* battle = backend.Get<Battles>().Find(player.character)) {
      player.Emit(reply, describe(*battle));
    }
  });
}

void LineUps::AnswerCheck(const char* request, const char* reply) {
  backend.On(request, this, [this, reply](Player& player, const Json&) {
    const Battle* battle = backend.Get<Battles>().Find(player.character);
    // The null test comes first, so a player without a battle is told false.
    player.Emit(reply, Json::Object({{"isOk", battle != nullptr && battle->RoomExists()}}));
  });
}

}  // namespace craterwind::practice
