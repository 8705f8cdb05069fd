/*
 * Answers lookups on friends and guilds and turns characters and guilds into the JSON rows that
 * lists show. The lookups take ids as text and report a miss as null or an empty list, not as an
 * error. PlayerRow and FriendsOf both rest on IsOnline, so a row's flag and the order of a friend
 * list follow the same test. ClanRow joins a guild's stored fields with its leader's name and with
 * places that it is given or works out from the whole GuildBook.
 */
#include "practice/social/social_world.h"

#include <algorithm>

#include "engine/core/error.h"
#include "practice/features/town.h"
#include "session/guild_ranks.h"
#include "session/names.h"

namespace craterwind::practice {

bool FriendList::Has(const Character& other) const {
  return std::ranges::find(ids, other.id) != ids.end();
}

namespace {

// Serves both Find overloads: a const book yields a pointer to const. The pointer leads into the
// vector itself, so adding or erasing guilds can leave it dangling.
template <class Guilds>
auto FindIn(Guilds& guilds, std::string_view gid) -> decltype(&guilds.front()) {
  if (!session::guild::IsGuild(gid)) return nullptr;
  const auto found = std::ranges::find(guilds, gid, &Guild::gid);
  return found == guilds.end() ? nullptr : &*found;
}

}  // namespace

Guild* GuildBook::Find(std::string_view gid) { return FindIn(guilds, gid); }
const Guild* GuildBook::Find(std::string_view gid) const { return FindIn(guilds, gid); }

std::string Guild::Title(int rank) const {
  // Titles are stored from recruit up, so recruit reads index 0. A rank outside the list, or one
  // whose title is empty, falls back to GuildPosName.
  const int at = rank - session::guild::recruit;
  if (at >= 0 && at < static_cast<int>(titles.size()) && !titles[at].empty()) return titles[at];
  return std::string(AtOr(session::GuildPosName, rank));
}

std::string CharIdOf(const net::Json& data) {
  const net::Json* id = data.Find("charId");
  return id != nullptr ? id->AsText() : "";
}

bool IsOnline(const Backend& backend, const Character& character) {
  return backend.FindPlayer(character) != nullptr || backend.Get<Town>().Stands(character);
}

net::Json PlayerRow(const Backend& backend, const Character& character) {
  return net::Json::Object({{"_id", character.Cid()},
                            {"charName", character.name},
                            {"gender", character.look.gender},
                            {"level", character.level},
                            {"Online", IsOnline(backend, character) ? 1 : 0},
                            {"guildName", character.guildName},
                            {"guildId", character.guildId},
                            {"guildPosition", character.guildPos}});
}

std::vector<const Character*> FriendsOf(Backend& backend, std::string_view cid) {
  std::vector<const Character*> friends;
  const Character* owner = backend.world.LookAtCharacter(cid);
  if (owner == nullptr) return friends;
  const FriendList list = owner->data.Peek<FriendList>();
  for (const int id : list.ids) {
    // An id that no longer finds a character is skipped, so the result can be shorter than the
    // list.
    if (const Character* other = backend.world.LookAtCharacter(std::to_string(id))) {
      friends.push_back(other);
    }
  }
  // Stable, so both halves keep the order added: of 5, 8 and 9 with only 9 online, the result is
  // 9, 5, 8.
  std::ranges::stable_partition(friends,
                                [&](const Character* other) { return IsOnline(backend, *other); });
  return friends;
}

std::vector<const Character*> MembersOf(const Backend& backend, std::string_view gid) {
  return backend.world.FindMembersOf(gid);
}

net::Json ClanRow(Backend& backend, const Guild& guild, std::optional<ClanPlaces> places) {
  const std::vector<Guild>& all = backend.world.data.Look<GuildBook>().guilds;
  // Behind each guild with more, and each older one with as much.
  const auto place = [&](int Guild::* key) {
    int ahead = 0;
    bool older = true;
    for (const Guild& other : all) {
      // Cleared before the comparison, so a guild never counts itself. The test is by address:
      // `guild` must be the element in the book, not a copy. With 500, 300 and 300 points, the
      // places are 1, 2 and 3.
      if (&other == &guild) older = false;
      if (other.*key > guild.*key || (older && other.*key == guild.*key)) ++ahead;
    }
    return ahead + 1;
  };
  const Character* leader = backend.world.LookAtCharacter(guild.LeaderId);
  // Working these out walks all guilds twice and gathers the members, which a caller with many
  // rows avoids by passing places.
  if (!places) {
    places = ClanPlaces{.members = static_cast<int>(MembersOf(backend, guild.gid).size()),
                        .wealthRank = place(&Guild::wealthpoints),
                        .battleRank = place(&Guild::battlepoints)};
  }
  return net::Json::Object({{"_id", guild.gid},
                            {"gid", guild.gid},
                            {"guildName", guild.guildName},
                            {"glevel", guild.glevel},
                            {"storeLevel", guild.storeLevel},
                            {"trainLevel", guild.trainLevel},
                            {"Land", guild.Land},
                            {"wealthpoints", guild.wealthpoints},
                            {"upgradepoints", guild.upgradepoints},
                            {"battlepoints", guild.battlepoints},
                            {"WealthRank", places->wealthRank},
                            {"BattleRank", places->battleRank},
                            {"Member", places->members},
                            {"iconId", guild.iconId},
                            {"bgId", guild.bgId},
                            {"Leadername", leader != nullptr ? leader->name : ""},
                            {"LeaderId", guild.LeaderId},
                            {"Promo", guild.promo}});
}

}  // namespace craterwind::practice
