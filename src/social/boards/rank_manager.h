// The leaderboards: five boards of players with a podium of three posed figures, and the board
// of guilds with a podium of three flags. Rows open a profile or a guild.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "avatar/flag_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"
#include "social/boards/rank_data.h"
#include "social/boards/rank_mark.h"

namespace craterwind::social {

// One row of a player board (the template "social/boards/player_row").
class RankListManager : public Behaviour {
 public:
  PlayerList player;
  int rank = 0;
  Board icon = Board::Level;

  void LoadStart();

 private:
  void OnCreate() override;
  void CheckProfile();
  void OpenClan();

  Bound<RankMark> RankDisplay{this, "rankMark"};
  Bound<ui::Image> IconType{this, "IconType"};
  Bound<ui::Image> genderImg{this, "genderImg"};
  Bound<ui::Image> ShieldImg{this, "ShieldImg"};
  Bound<ui::Text> LevelTxt{this, "LevelTxt"};
  Bound<ui::Text> Namext{this, "Namext"};
  Bound<Object> GuildLine{this, "GuildLine"};
  Bound<ui::Text> GuildTxt{this, "GuildTxt"};
  Bound<ui::Text> PosTxt{this, "PosTxt"};
  Bound<ui::Text> PointsTxt{this, "PointsTxt"};
  Bound<ui::Button> profileBtn{this, "rowProfileBtn"};
  Bound<ui::Button> guildBtn{this, "rowGuildBtn"};
};

// One row of the guild board, and of the conquest map's caravan ranking (the template
// "social/boards/guild_row"): `points` is then the caravan's, not the lands held.
class CRankListManager : public Behaviour {
 public:
  ClanList guild;
  int rank = 0;
  int points = 0;
  // What the points count: a board's lands by default, a treasury's wealth in the caravan ranking.
  std::string_view pointsPicture = "session/hub/icons/conquest";

  void LoadStart();

 private:
  void OnCreate() override;

  Bound<RankMark> RankDisplay{this, "rankMark"};
  Bound<avatar::FlagManager> flagManager{this, "rowFlag"};
  Bound<ui::Text> GuildTxt{this, "GuildTxt"};
  Bound<ui::Text> LevelTxt{this, "LevelTxt"};
  Bound<ui::Text> MemberTxt{this, "MemberTxt"};
  Bound<ui::Text> Namext{this, "Namext"};
  Bound<ui::Text> PosTxt{this, "PosTxt"};
  Bound<ui::Text> PointsTxt{this, "PointsTxt"};
  Bound<ui::Image> PointsIcon{this, "PointsIcon"};
  Bound<ui::Button> profileBtn{this, "rowProfileBtn"};
  Bound<ui::Button> guildBtn{this, "rowGuildBtn"};
};

class RankManager : public Behaviour {
 public:
  void OpenRank(Board board);
  void ClosedRank() { RankPanel->Hide(); }

 private:
  void OnCreate() override;
  Routine PlayerBoard(Board board, int ticket);
  Routine GuildBoard(int ticket);
  void ShowPlayers(const RankData& data, Board board);
  void ShowGuilds(const CRankData& data);
  void ShowTab(Board board);
  void Failed(Board board, int ticket);

  Bound<Object> RankPanel{this, "RankPanel"};
  Bound<Object> PlayerBoardObj{this, "PlayerBoard"};
  Bound<Object> GuildBoardObj{this, "GuildBoard"};
  Bound<ui::Scroll> ListPlayerPos{this, "ListPlayerPos"};
  Bound<ui::Scroll> ListClanPos{this, "ListClanPos"};
  Bound<ui::Text> pointsHeading{this, "pointsHeading"};
  Bound<session::RequestLock> BlockPanel{this, "RankBlock"};
  // Over an empty list that the lock gave up on, which stood empty with nothing to tap.
  Bound<session::AskAgain> playersAgain{this, "playersAgain"};
  Bound<session::AskAgain> guildsAgain{this, "guildsAgain"};

  std::array<std::string, medalPlaces> podiumCids;
  int RankClub = 0;            // the TimeCode of the guild board shown
  int loading = 0;             // numbers the openings
  Board shown = Board::Duels;  // the board whose rows show
};

}  // namespace craterwind::social
