// What the social features keep: friend lists, each character's deeds in battle, and the guilds
// of the world; and the rows by which the lists and boards show a character.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/backend.h"

namespace craterwind::practice {

// Whom a character has added. One-sided: the other may not have added it back.
struct FriendList {
  static constexpr std::string_view section = "friends";
  static constexpr int most = 100;
  std::vector<int> ids;  // characters, in the order added
  // Those removed and not added again, the last removed last, at most `most`: a removal of one of
  // them can mean nothing but the removal that was done.
  std::vector<int> removed;
  CRATERWIND_KEYS(ids, removed);

  bool Has(const Character& other) const;
};

// What the player boards rank besides the level.
struct Deeds {
  static constexpr std::string_view section = "deeds";
  int SPoints = 0;  // arena wins
  int DPoints = 0;  // wins of a one against one
  int kills = 0;    // outside the wars
  int wkills = 0;   // in the wars
  CRATERWIND_KEYS(SPoints, DPoints, kills, wkills);
};

// What a member has given to its guild's treasury, in wealth.
struct Share {
  int id = 0;  // the character
  int wealth = 0;
  CRATERWIND_KEYS(id, wealth);
};

// Its members are the characters whose guildId is its gid, each at its guildPos.
struct Guild {
  std::string gid;  // a decimal integer above 0
  std::string guildName;
  int glevel = 1;
  int storeLevel = 1;
  int trainLevel = 1;
  int Land = 0;  // lands held
  int wealthpoints = 0;
  int upgradepoints = 0;
  int battlepoints = 0;
  int iconId = 0;
  int bgId = 0;
  std::string LeaderId;
  int smithyLevel = 1;
  std::vector<int> applicants;   // characters, the oldest first
  std::vector<Share> shares;     // of those who have given
  std::vector<std::string> log;  // the donations and deeds, the newest first
  std::string notice;            // for the members, above their list
  std::string promo;             // for everyone, in the guild's profile
  // The rank titles that the leader chose, Recruit first; none chosen is GuildPosName's.
  std::vector<std::string> titles;
  CRATERWIND_KEYS(gid, guildName, glevel, storeLevel, trainLevel, Land, wealthpoints, upgradepoints,
                  battlepoints, iconId, bgId, LeaderId, smithyLevel, applicants, shares, log,
                  notice, promo, titles);

  // The title of a rank in this guild.
  std::string Title(int rank) const;
};

struct GuildBook {
  static constexpr std::string_view section = "guilds";
  std::vector<Guild> guilds;
  bool seeded = false;  // with the champions and guilds of tables/social.xml
  // The highest id ever given to a guild. A dissolved guild's id is never given again: its lands,
  // its open attacks and its city still name it. Worlds saved before it was kept read 0, and the
  // ids that their guilds and lands name stand in.
  int lastGid = 0;
  CRATERWIND_KEYS(guilds, seeded, lastGid);

  // Null for none, also for "0".
  Guild* Find(std::string_view gid);
  const Guild* Find(std::string_view gid) const;
};

// What a list of many guilds works out once for all of them, rather than once a guild.
struct ClanPlaces {
  int members = 0;
  int wealthRank = 0;
  int battleRank = 0;
};

// A guild as its lists, its detail and the guild board show it ("ClanList"), with its places by
// wealth and by battles among all guilds: those given, or else worked out here for this guild.
net::Json ClanRow(Backend& backend, const Guild& guild, std::optional<ClanPlaces> places = {});

// The "charId" of a friend or proposal event; empty when a peer left it out, so that the event
// is refused like any other that names nobody.
std::string CharIdOf(const net::Json& data);
// Whether the character is about in the world: a player is connected as it, or it is one of the
// townsfolk, whom no client plays but who walk the town for all to see.
bool IsOnline(const Backend& backend, const Character& character);
// A row of the friend, guild and search lists ("CListData").
net::Json PlayerRow(const Backend& backend, const Character& character);
// Whom the character of that id has added, those online first; none for an unknown id.
std::vector<const Character*> FriendsOf(Backend& backend, std::string_view cid);
// The characters of a guild, in the world's order; none for an empty id or "0".
std::vector<const Character*> MembersOf(const Backend& backend, std::string_view gid);

}  // namespace craterwind::practice
