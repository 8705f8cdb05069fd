// The replies of the boards, and the plain rules by which a board is drawn from them.
#pragma once

#include <string>
#include <vector>

#include "net/record.h"
#include "social/profile/character_data.h"

namespace craterwind::social {

// The tabs, in their order; also the category of a player board's request.
enum class Board { Level, Pvp, Kills, Duels, WarKills, Guilds };
inline constexpr int boardCount = 6;
inline constexpr int playerBoards = 5;

struct PlayerList {
  std::string _id, charName;
  int level = 0, gender = 1, SPoints = 0, DPoints = 0, LRank = 0, KRank = 0, SRank = 0, DRank = 0;
  std::string guildName, guildId;
  int guildPosition = 0, kills = 0, wkills = 0;
  CRATERWIND_KEYS(_id, charName, level, gender, SPoints, DPoints, LRank, KRank, SRank, DRank,
                  guildName, guildId, guildPosition, kills, wkills);
};

struct PlayerRankData {
  std::vector<PlayerList> player;
  CRATERWIND_KEYS(player);
};

struct MedalRankData {
  std::vector<CharacterData> medal;
  CRATERWIND_KEYS(medal);
};

struct RankData {
  int TimeCode = 0;
  PlayerRankData Dataz;
  MedalRankData Medalist;
  CRATERWIND_KEYS(TimeCode, Dataz, Medalist);
};

// One guild.
struct ClanList {
  std::string _id, gid, guildName;
  int glevel = 0, storeLevel = 0, trainLevel = 0, Land = 0, wealthpoints = 0, upgradepoints = 0,
      battlepoints = 0, WealthRank = 0, BattleRank = 0, Member = 0, iconId = 0, bgId = 0;
  std::string Leadername, LeaderId;
  std::string Promo;  // the guild's description; ours, after the list's own keys
  CRATERWIND_KEYS(_id, gid, guildName, glevel, storeLevel, trainLevel, Land, wealthpoints,
                  upgradepoints, battlepoints, WealthRank, BattleRank, Member, iconId, bgId,
                  Leadername, LeaderId, Promo);
};

struct ClanRankData {
  std::vector<ClanList> clan;
  CRATERWIND_KEYS(clan);
};

struct CRankData {
  int TimeCode = 0;
  ClanRankData Dataz;
  ClanRankData Medalist;
  CRATERWIND_KEYS(TimeCode, Dataz, Medalist);
};

// The web request of each board.
std::string_view PathOf(Board board);
// The number that a player board ranks by.
int PointsOf(const PlayerList& row, Board board);

}  // namespace craterwind::social
