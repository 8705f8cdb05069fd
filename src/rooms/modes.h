// The names and pictures of the arena modes and the dungeons, from assets/tables/rooms/modes.xml.
#pragma once

#include <map>
#include <string>

#include "engine/scene/element.h"
#include "engine/scene/object.h"

namespace craterwind::rooms {

// The numbers are those of an invitation's "roomType".
enum class RoomType { Arena = 1, Dungeon = 2 };

inline constexpr int tutorialDungeon = 0;

struct Mode {
  std::string name;
  std::string logo;
  int seats = 0;
  // A dungeon's enemy is a picture, or else a bandit of that id.
  std::string enemy;
  int bandit = 0;
  int prizeChest = 0;  // what the winners of an event mode get
  std::string blurb;
  Parameters vista;  // for the template "rooms/vista"
};

class Modes {
 public:
  explicit Modes(const Element& root);
  static const Modes& Of(Runtime& runtime);

  const std::map<int, Mode>& All(RoomType type) const;
  // The number comes from a peer: an unknown one gives a mode without name, pictures or seats.
  const Mode& Find(RoomType type, int id) const;

 private:
  std::map<int, Mode> arenas, dungeons;
  Mode unknown;
};

}  // namespace craterwind::rooms
