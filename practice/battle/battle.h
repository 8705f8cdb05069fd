// One battle as the backend knows it: what was ordered, who has a seat in it, and how it ended.
#pragma once

#include <any>
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "battle_protocol/vocabulary.h"
#include "engine/core/ref.h"
#include "practice/battle/fighter_build.h"
#include "practice/character.h"

namespace craterwind::practice {

using battle_protocol::GameMode;

class BattleServer;

// They are the blue team of an arena battle.
struct Bots {
  int count = 0;    // up to 3
  int level = 1;    // 1-50
  int firstId = 1;  // 1-11
  int otherId = 2;  // of the second and the third
};

struct WarGuild {
  std::string name = "none";
  int level = 0;          // 0-5
  int buildingLevel = 0;  // 0-5
  int bgId = 0;           // of its flag
  int iconId = 0;
};

struct BattleOrder {
  GameMode mode = GameMode::Arena;
  int battleType = 0;
  int map = 1;
  // Red, who attack in a war, and blue. Outside a war a team is at most three, and an adventure has
  // no blue one. In the royal arena the teams only say on which side each starts.
  std::array<std::vector<Character*>, 2> teams;
  Bots bots;

  std::string landName = "none";
  WarGuild attacker;
  WarGuild owner;
  int warPlaces = 40;

  // Whatever the one who orders wants to find here later.
  std::any context;
};

using BattleItems = std::array<int, battle_protocol::itemSlotCount>;

struct Seat {
  enum class State {
    Invited,    // on its way to the battle scene
    Asking,     // has asked where the server is, before the server could tell that it listens
    Addressed,  // has been told where the server is
    Verified,   // the server has its fighter data
    Fighting,   // its fighter stands on the map
    Left,
  };

  Character& character;
  int team = 0;
  int tag = 0;
  FighterBuild build;
  BattleItems items{};
  // Proves the player to the battle server, once.
  std::string fid;
  double fightBy = 0;
  State state = State::Invited;
  int kills = 0;
  int shotsHit = 0;  // that struck a foe, as the outcome reports them
  // While its player's link is lost: the time until which the seat waits for the same session.
  double awayUntil = 0;

  bool Present() const { return state != State::Left; }
};

// Keep it by Ref, which empties some seconds after it has finished, and when it is aborted.
class Battle final : public Tracked {
 public:
  enum class Stage { Ordered, Requested, Gathering, Running, Finished, Closed };

  BattleOrder order;
  std::string lobbyId;
  std::string password;
  Ref<BattleServer> server;
  // In a war, a character has a new seat each time that it joins.
  std::deque<Seat> seats;
  Stage stage = Stage::Ordered;
  double deadline = 0;  // of this stage
  double opensAt = 0;   // about when the loading screens lift, once it runs

  // The number of the last death, delivery or item report taken. Its server counts them from 1, so
  // one that comes again, or after a later one, is a repeat and counts for nothing.
  int reportsTaken = 0;

  // Once finished: the team that won, or 3 for neither; in the royal arena, the last tag standing.
  int whowin = 0;
  int whowinPlayer = 0;

  bool IsWar() const { return battle_protocol::IsWar(order.mode); }
  // What the pre-battle screens wait for.
  bool RoomExists() const { return stage >= Stage::Gathering; }
  bool Over() const { return stage >= Stage::Finished; }
  // The royal arena, where every fighter is for itself.
  bool Royal() const;
  bool Won(const Seat& seat) const;
  // Whether one that downs the other has downed a foe: in the royal arena everyone is one, and
  // elsewhere a team mate caught in a blast is none.
  bool Foes(const Seat& one, const Seat& other) const;
  // Whether a death that the battle server reports downs a foe of its killer. A bot has no seat,
  // and its server names no character for it: a death with nobody seated killed is one of the
  // arena's bots, which are the blue team.
  bool DownsAFoe(const Seat& killer, const Seat* killed) const;
  // The latest seat of that character, or null.
  Seat* FindSeat(std::string_view cid);
  int Count(Seat::State state) const;
  // The seats of that team that have not left.
  int Present(int team) const;
};

}  // namespace craterwind::practice
