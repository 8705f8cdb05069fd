/*
 * Answers who sits where in a room and writes the room as JSON for clients. The occupant, open and
 * ready marks of its places are the shared state: the lookups read them, Vacate resets them, and
 * the two writers at the end report them. RoomState builds on RoomRow, so members get the row's
 * keys too.
 */
#include "practice/rooms/room.h"

#include <algorithm>

#include "engine/core/error.h"
#include "session/names.h"

namespace craterwind::practice {
namespace {

using net::Json;

enum class SlotStatus { Closed, Open, Taken };

// An occupant outranks the open mark, which a taken place still carries.
SlotStatus StatusOf(const Place& place) {
  if (place.occupant != nullptr) return SlotStatus::Taken;
  return place.open ? SlotStatus::Open : SlotStatus::Closed;
}

Json Occupant(const Character& character) {
  const Look& look = character.look;
  return Json(look)
      .Set("id", character.accountId)
      .Set("cid", character.Cid())
      .Set("charname", character.name)
      .Set("guildname", character.guildName)
      .Set("mid", look.mount)
      .Set("level", character.level)
      .Set("HairColor", look.hairColor)
      .Set("CapaColor", look.capaColor)
      .Set("WeaponType", look.weaponType)
      .Set("PosName", AtOr(session::GuildPosName, character.guildPos));
}

}  // namespace

std::vector<Character*> Room::Members() const {
  std::vector<Character*> members;
  for (const Place& place : places) {
    if (place.occupant != nullptr) members.push_back(place.occupant);
  }
  return members;
}

// Compares addresses, so a copy of the character is not found.
Place* Room::PlaceOf(const Character& character) {
  const auto found = std::ranges::find(places, &character, &Place::occupant);
  return found == places.end() ? nullptr : &*found;
}

Place* Room::FreePlace() {
  const auto found = std::ranges::find(places, SlotStatus::Open, StatusOf);
  return found == places.end() ? nullptr : &*found;
}

// With two seats, 1 and 2 give places 0 and 1, while 0 and 3 give null.
Place* Room::Numbered(int slotid) {
  return slotid >= 1 && slotid <= seats ? &At(places, slotid - 1) : nullptr;
}

// Empty places and the owner's count as ready, so an owner alone passes.
bool Room::OthersReady() const {
  return std::ranges::all_of(places, [this](const Place& place) {
    return place.occupant == nullptr || place.occupant == owner || place.ready;
  });
}

// The character must have a place here. The lowest-numbered member left takes over from a leaving
// owner; with none left the owner is null, on which Rooms::Leave removes the room.
void Room::Vacate(const Character& character) {
  *PlaceOf(character) = {.open = true};
  if (status == Status::Starting) status = Status::Waiting;
  if (owner != &character) return;
  owner = AtOr(Members(), 0);
  // An owner has no button to take a ready mark back with.
  if (owner != nullptr) PlaceOf(*owner)->ready = false;
}

Json RoomRow(const Room& room) {
  Json row = Json::Object({{"id", room.id},
                           {"roomname", room.name},
                           {"roomstatus", room.status},
                           {"hadPass", room.password.empty() ? 0 : 1}});
  for (int number = 1; const Place& place : room.places) {
    row.Set(fmt::format("slotstatus{}", number++), StatusOf(place));
  }
  return row;
}

// The room must have an owner, whose streak is read here.
Json RoomState(const Room& room) {
  Json state = RoomRow(room)
                   .Set("arenaMode", room.mode)
                   .Set("ArenaWin", room.owner->data.Get<Streak>().wins);
  for (int number = 0; const Place& place : room.places) {
    // Raised before use, so an owner in the second place gives "owner" 2 and keys such as
    // "charname2".
    const std::string suffix = std::to_string(++number);
    state.Set("playerstatus" + suffix, place.ready ? 1 : 0);
    state.Set("slot" + suffix, place.occupant ? std::to_string(place.occupant->accountId) : "0");
    if (place.occupant == nullptr) continue;
    if (place.occupant == room.owner) state.Set("owner", number);
    const Json fields = Occupant(*place.occupant);
    for (const std::string& key : fields.Keys()) state.Set(key + suffix, fields.At(key));
  }
  return state;
}

}  // namespace craterwind::practice
