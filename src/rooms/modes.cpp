/*
 * Sorts the rows of the modes table into two maps by id, one for arenas and one for dungeons, and
 * answers lookups from them.
 */
#include "rooms/modes.h"

#include "engine/scene/assets.h"
#include "engine/scene/runtime.h"

namespace craterwind::rooms {

Modes::Modes(const Element& root) {
  for (const Element& row : root.children) {
    if (row.name != "Arena" && row.name != "Dungeon") row.Reject("expected Arena or Dungeon");
    Attributes xml(row);
    Mode& mode = (row.name == "Arena" ? arenas : dungeons)[xml.Get<int>("id")];
    mode.name = xml.Get("name");
    mode.logo = xml.Get("logo");
    mode.seats = xml.Get<int>("seats");
    xml.Read("enemy", mode.enemy);
    xml.Read("bandit", mode.bandit);
    xml.Read("prizeChest", mode.prizeChest);
    mode.blurb = xml.Get("blurb");
    for (const char* part : {"sky", "far", "ground", "left", "right"}) {
      mode.vista.emplace_back(part, xml.Get(part));
    }
    // A new attribute has to be read above this line, or its row is refused.
    xml.RejectUnread();
  }
}

const Modes& Modes::Of(Runtime& runtime) {
  return runtime.GetAssets().Table<Modes>("tables/rooms/modes");
}

// Whatever is not Dungeon gets the arenas, even a number cast from a message, such as 7.
const std::map<int, Mode>& Modes::All(RoomType type) const {
  return type == RoomType::Dungeon ? dungeons : arenas;
}

const Mode& Modes::Find(RoomType type, int id) const {
  const auto found = All(type).find(id);
  return found == All(type).end() ? unknown : found->second;
}

}  // namespace craterwind::rooms
