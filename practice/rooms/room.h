// One room in which players gather, and the rules of its three places.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "practice/battle/battle.h"
#include "practice/character.h"

namespace craterwind::practice {

// The numbers are those of an invitation's "roomType".
enum class RoomKind { Arena = 1, Dungeon = 2 };

struct Place {
  Character* occupant = nullptr;
  bool open = false;
  bool ready = false;
};

struct Room {
  enum class Status { Waiting, Starting, Fighting };

  std::string id;
  RoomKind kind = RoomKind::Arena;
  int mode = 0;
  std::string name;
  std::string password;  // empty for none
  int seats = 0;         // places beyond these can never be opened
  std::array<Place, 3> places{};
  Character* owner = nullptr;
  Status status = Status::Waiting;
  double startedAt = 0;
  Ref<Battle> battle;
  // How many of its members went into that battle: with more than one it was a party's, which
  // meets here again after it, though members left on the way.
  int fighters = 0;
  // Characters that the owner has put out; they may not come back in.
  std::vector<int> kicked;  // by character id
  // When each wrong password was tried, by character id, so that a password cannot be guessed
  // at the speed of the wire.
  std::map<int, std::deque<double>> wrongPasswords;

  bool Waiting() const { return status == Status::Waiting; }
  std::vector<Character*> Members() const;
  int Size() const { return static_cast<int>(Members().size()); }
  // Null for none.
  Place* PlaceOf(const Character& character);
  Place* FreePlace();
  // By the number on the wire, from 1; null beyond its seats.
  Place* Numbered(int slotid);
  bool OthersReady() const;

  // Hands the room on when its owner goes, and calls off a start.
  void Vacate(const Character& character);
};

// Arena wins in a row; they raise the reward tier.
struct Streak {
  static constexpr std::string_view section = "streak";
  int wins = 0;
  CRATERWIND_KEYS(wins);
};

// As a row of a list, and as its members see it.
net::Json RoomRow(const Room& room);
net::Json RoomState(const Room& room);

}  // namespace craterwind::practice
