/*
 * Answers requests for the player and guild leaderboards, and keeps the deeds that four of the
 * player boards rank by. Battle signals and the Note calls raise counters in a character's Deeds.
 * The rankings registered with the world read those counters back, and each player board asks the
 * world for the best by its ranking. The guild board is instead sorted anew at each request and
 * remembers the rows it last showed. A new world gets its first guilds and deeds from a table,
 * matched to characters by name, so those characters must exist before the seeding looks for them.
 */
#include "practice/social/boards.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/text.h"
#include "practice/battle/battles.h"
#include "practice/features/characters.h"
#include "practice/social/profiles.h"
#include "practice/social/social_world.h"
#include "session/guild_ranks.h"

namespace craterwind::practice {
namespace {

using net::Json;

// A guild, with who belongs to it (by name, each with a rank: "Aster Vane:10 | Juniper:3").
struct SeedGuild {
  Guild guild;
  std::vector<std::pair<std::string, int>> members;
};

// The name is resolved only in SeedOnce; an entry whose character is not found there is passed
// over.
struct SeedDeeds {
  std::string name;
  Deeds deeds;
};

// Parses the whole table before any of it is applied. An element or attribute that is not read
// here is rejected, so a new one in the table needs its reading added here first.
struct Seeds {
  explicit Seeds(const Element& root) {
    for (const Element& entry : root.children) {
      Attributes xml(entry);
      if (entry.name == "Guild") {
        // This reference holds only for the current element, as the next emplace_back may move the
        // vector's contents.
        SeedGuild& seed = guilds.emplace_back();
        Guild& guild = seed.guild;
        // Each attribute is paired with the address of the field it fills. LeaderId is not among
        // them: SeedOnce takes it from the member with the leader's rank.
        for (const auto& [key, field] :
             {std::pair{"gid", &guild.gid}, {"guildName", &guild.guildName}}) {
          *field = xml.Get<std::string>(key);
        }
        for (const auto& [key, field] : {std::pair{"glevel", &guild.glevel},
                                         {"storeLevel", &guild.storeLevel},
                                         {"trainLevel", &guild.trainLevel},
                                         {"Land", &guild.Land},
                                         {"wealthpoints", &guild.wealthpoints},
                                         {"upgradepoints", &guild.upgradepoints},
                                         {"battlepoints", &guild.battlepoints},
                                         {"bgId", &guild.bgId},
                                         {"iconId", &guild.iconId}}) {
          xml.Read(key, *field);
        }
        const auto members = xml.Get<std::string>("members");
        for (const std::string_view member : Split(members, "|")) {
          const auto parts = Split(member, ":");
          // Reject must not return here, since the next line uses both parts and the parsed number
          // without a further check.
          if (parts.size() != 2 || !ParseInt(parts[1])) entry.Reject("a member is \"Name:rank\"");
          seed.members.emplace_back(std::string(Trim(parts[0])), *ParseInt(parts[1]));
        }
      } else if (entry.name == "Deeds") {
        SeedDeeds& seed = deeds.emplace_back(SeedDeeds{.name = xml.Get<std::string>("name")});
        xml.Read("SPoints", seed.deeds.SPoints);
        xml.Read("DPoints", seed.deeds.DPoints);
        xml.Read("kills", seed.deeds.kills);
        xml.Read("wkills", seed.deeds.wkills);
      } else {
        entry.Reject("unknown element");
      }
      xml.RejectUnread();
    }
  }

  std::vector<SeedGuild> guilds;
  std::vector<SeedDeeds> deeds;
};

}  // namespace

// AddRanking's result is the handle by which a board later asks for its order, so each ranking is
// registered in the same call that adds its route.
Boards::Boards(Backend& backend) : Feature(backend) {
  AddPlayerBoard("/player/rank", std::nullopt);
  SavedWorld& world = backend.world;
  AddPlayerBoard("/player/pvp",
                 world.AddRanking([](const Character& c) { return c.data.Peek<Deeds>().SPoints; }));
  AddPlayerBoard("/player/kill",
                 world.AddRanking([](const Character& c) { return c.data.Peek<Deeds>().kills; }));
  AddPlayerBoard("/player/duel",
                 world.AddRanking([](const Character& c) { return c.data.Peek<Deeds>().DPoints; }));
  AddPlayerBoard("/player/wkill",
                 world.AddRanking([](const Character& c) { return c.data.Peek<Deeds>().wkills; }));
  Route("/club/rank", &Boards::GuildBoard);

  auto& battles = backend.Get<Battles>();
  battles.finished.Connect(this, [this](Battle& battle) { Count(battle); });
  battles.died.Connect(this, [this](Battle& battle, Seat* killed, Seat* killer) {
    // As on the tasks: an arena's bot is a foe downed, and a leaver downs nobody.
    if (killer == nullptr || !killer->Present() || !battle.DownsAFoe(*killer, killed)) return;
    // A kill raises one counter, never both: wkills in a war, kills in any other battle.
    Deeds& deeds = DeedsOf(killer->character);
    ++(battle.IsWar() ? deeds.wkills : deeds.kills);
  });
}

// Through the world, so that the change is saved even of one who has left meanwhile.
Deeds& Boards::DeedsOf(const Character& character) {
  // The character must still be in the world, as the pointer found is used at once.
  return backend.world.FindCharacter(character.Cid())->data.Get<Deeds>();
}

// The handler outlives this call, so it holds its own copy of the ranking.
void Boards::AddPlayerBoard(std::string path, std::optional<std::size_t> ranking) {
  backend.Route(std::move(path), this,
                [this, ranking](const net::HttpRequest&) { return PlayerBoard(ranking); });
}

// The world keeps each ranking as it stores the characters, so a board is not worked out anew from
// every character at each asking.
Json Boards::PlayerBoard(std::optional<std::size_t> ranking) {
  const std::vector<const Character*> ranked = backend.world.Best(ranking, rowsShown);
  Json rows = Json::Array();
  Json medal = Json::Array();
  for (std::size_t at = 0; at < ranked.size() && at < rowsShown; ++at) {
    // A row only reads, so the commit need not compare the character.
    const Character& character = *ranked[at];
    const Deeds deeds = character.data.Peek<Deeds>();
    rows.Push(Json::Object({{"_id", character.Cid()},
                            {"charName", character.name},
                            {"level", character.level},
                            {"gender", character.look.gender},
                            {"SPoints", deeds.SPoints},
                            {"DPoints", deeds.DPoints},
                            {"LRank", 0},
                            {"KRank", 0},
                            {"SRank", 0},
                            {"DRank", 0},
                            {"guildName", character.guildName},
                            {"guildId", character.guildId},
                            {"guildPosition", character.guildPos},
                            {"kills", deeds.kills},
                            {"wkills", deeds.wkills}}));
    // Through the finder, as a medalist's bag may be stocked now, and the store must see that.
    if (at < medalists) {
      medal.Push(backend.Get<Profiles>().Describe(*backend.world.FindCharacter(character.Cid())));
    }
  }
  // TimeCode is a constant 1 on the player boards; only the guild board counts its changes.
  return Json::Object({{"TimeCode", 1},
                       {"Dataz", Json::Object({{"player", rows}})},
                       {"Medalist", Json::Object({{"medal", medal}})}});
}

// By lands held, then level, then wealth.
Json Boards::GuildBoard(const net::HttpRequest& /*request*/) {
  // These point into the book's own vector, so no guild may be added or removed until the rows are
  // built.
  std::vector<const Guild*> ranked;
  for (const Guild& guild : backend.world.data.Look<GuildBook>().guilds) ranked.push_back(&guild);
  // The comparison is reversed to put the greatest first: 2 lands at level 1 stand above 1 land at
  // level 9. Guilds equal in all three keep the book's order.
  std::ranges::stable_sort(ranked, [](const Guild* a, const Guild* b) {
    return std::tuple(a->Land, a->glevel, a->wealthpoints) >
           std::tuple(b->Land, b->glevel, b->wealthpoints);
  });

  Json rows = Json::Array();
  Json medal = Json::Array();
  for (std::size_t at = 0; at < ranked.size() && at < rowsShown; ++at) {
    Json row = ClanRow(backend, *ranked[at]);
    // The medal list takes its copy before the row is moved away below.
    if (at < medalists) medal.Push(row);
    rows.Push(std::move(row));
  }
  auto& board = backend.world.data.Get<GuildBoardTime>();
  // The rows are compared as text when asked for, so several changes between two requests raise
  // the code once. The first answer carries 1, the same rows again still 1, and a changed row
  // makes it 2. The medals are the first of these rows and need no comparison of their own.
  if (std::string now = rows.Dump(); now != board.shown || board.TimeCode == 0) {
    board.shown = std::move(now);
    ++board.TimeCode;
  }
  return Json::Object({{"TimeCode", board.TimeCode},
                       {"Dataz", Json::Object({{"clan", rows}})},
                       {"Medalist", Json::Object({{"clan", medal}})}});
}

// An arena win counts for each winner who saw it end, and twice over in a one against one.
void Boards::Count(const Battle& battle) {
  if (battle.order.mode != battle_protocol::GameMode::Arena) return;
  // Judged by the teams as ordered, not by who is still seated at the end.
  const bool duel = battle.order.teams[0].size() == 1 && battle.order.teams[1].size() == 1;
  for (const Seat& seat : battle.seats) {
    if (!battle.Won(seat)) continue;
    Deeds& deeds = DeedsOf(seat.character);
    ++deeds.SPoints;
    // The second count goes to a different counter: a duel's winner gains one SPoints and one
    // DPoints, a winner in a larger arena one SPoints only.
    if (duel) ++deeds.DPoints;
  }
}

void Boards::NoteKills(const Character& killer, int downed) {
  Deeds& deeds = DeedsOf(killer);
  // Summed in 64 bits and then capped, so that the count stops at the top instead of overflowing:
  // 2147483645 and 5 more give 2147483647. A negative number downed adds nothing.
  deeds.kills = static_cast<int>(std::min<std::int64_t>(
      std::int64_t{deeds.kills} + std::max(downed, 0), std::numeric_limits<int>::max()));
}

void Boards::NoteWin(const Character& winner) { ++DeedsOf(winner).SPoints; }

void Boards::SeedOnce() {
  GuildBook& book = backend.world.data.Get<GuildBook>();
  // The flag is set as it is tested and lives in the world's data, so a later call returns here.
  if (std::exchange(book.seeded, true)) return;
  // The champions come first, so that the names in the table can find them.
  backend.Get<Characters>().Seed("Champion");
  const auto& seeds = backend.Table<Seeds>("social");
  for (const SeedGuild& seed : seeds.guilds) {
    // A copy, because the table is read-only and the leader's id has yet to be filled in.
    Guild guild = seed.guild;
    for (const auto& [name, rank] : seed.members) {
      Character* member = backend.world.FindCharacterNamed(name);
      // Only characters without an account are enrolled, so a player's character that bears a
      // listed name is not drawn into the guild.
      if (member == nullptr || member->accountId != 0) continue;
      member->guildId = guild.gid;
      member->guildName = guild.guildName;
      member->guildPos = rank;
      if (rank == session::guild::leader) guild.LeaderId = member->Cid();
    }
    // A guild already in the book under this gid stands, and the seeded copy is dropped.
    if (book.Find(guild.gid) == nullptr) book.guilds.push_back(std::move(guild));
  }
  for (const SeedDeeds& seed : seeds.deeds) {
    if (Character* character = backend.world.FindCharacterNamed(seed.name)) {
      // Replaces the whole record rather than adding to it.
      character->data.Get<Deeds>() = seed.deeds;
    }
  }
}

}  // namespace craterwind::practice
