/*
 * Asks the features that can hold a character in turn and stops at the first yes; nothing is
 * stored here.
 */
#include "practice/features/whereabouts.h"

#include "practice/battle/battles.h"
#include "practice/rooms/rooms.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/turn_battles.h"

namespace craterwind::practice {

bool HeldElsewhere(Backend& backend, const Character& character) {
  return backend.Get<Rooms>().RoomOf(character) != nullptr ||
         backend.Get<Battles>().Find(character) != nullptr ||
         backend.Get<TurnBattles>().Seated(character);
}

// Unlike above, a guild city counts and a room does not: whoever only waits in a room is still in
// town.
bool AwayFromTown(Backend& backend, const Character& character) {
  return backend.Get<Battles>().Find(character) != nullptr ||
         backend.Get<TurnBattles>().Seated(character) ||
         backend.Get<GuildCities>().InCity(character);
}

}  // namespace craterwind::practice
