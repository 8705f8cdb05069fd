// The leaderboards: five of players, computed from the world's characters and their deeds, and
// one of guilds. Also keeps the deeds, from the battles' outcomes and kills.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "practice/feature.h"

namespace craterwind::practice {

struct Guild;

class Boards : public Feature {
 public:
  explicit Boards(Backend& backend);

  static constexpr int rowsShown = 30;
  static constexpr int medalists = 3;

  // Once in a world's life, after the townsfolk: the champions, guilds and deeds of
  // tables/social.xml.
  void SeedOnce();

  // What a battle of the backend's own, a turn table, adds: foes downed as kills outside the
  // wars, and a win as a hosted arena's win. It is never a one against one.
  void NoteKills(const Character& killer, int downed);
  void NoteWin(const Character& winner);

 private:
  // Without a ranking, the board of levels.
  void AddPlayerBoard(std::string path, std::optional<std::size_t> ranking);
  net::Json PlayerBoard(std::optional<std::size_t> ranking);
  net::Json GuildBoard(const net::HttpRequest& request);
  void Count(const class Battle& battle);
  struct Deeds& DeedsOf(const Character& character);
};

// Rises each time the guild board changes, from 1, so that a client redraws only then.
struct GuildBoardTime {
  static constexpr std::string_view section = "clubBoard";
  int TimeCode = 0;
  std::string shown;  // the rows of that time
  CRATERWIND_KEYS(TimeCode, shown);
};

}  // namespace craterwind::practice
