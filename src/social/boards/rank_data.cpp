/*
 * Maps a board to the path that its rows are asked from, and to the field of a player row that is
 * shown as its points.
 */
#include "social/boards/rank_data.h"

namespace craterwind::social {

std::string_view PathOf(Board board) {
  switch (board) {
    case Board::Level:
      return "/player/rank";
    case Board::Pvp:
      return "/player/pvp";
    case Board::Kills:
      return "/player/kill";
    case Board::Duels:
      return "/player/duel";
    case Board::WarKills:
      return "/player/wkill";
    case Board::Guilds:
      return "/club/rank";
  }
  // Reached only by a value outside the enum, which then asks for the level board.
  return "/player/rank";
}

int PointsOf(const PlayerList& row, Board board) {
  switch (board) {
    case Board::Pvp:
      return row.SPoints;
    case Board::Kills:
      return row.kills;
    case Board::Duels:
      return row.DPoints;
    case Board::WarKills:
      return row.wkills;
    default:
      return row.level;
  }
}

}  // namespace craterwind::social
