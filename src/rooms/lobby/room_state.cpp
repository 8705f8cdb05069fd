/*
 * Turns the backend's flat replies into list rows and room states, and works out from a room state
 * what one player may do in it. The slots of a room share one JSON object, so a slot's field is
 * found by a key that ends in the slot's number, counted from 1. Nothing is kept between calls:
 * each result is built from the arguments alone.
 */
#include "rooms/lobby/room_state.h"

#include <tuple>

#include "avatar/look_reader.h"
#include "engine/core/error.h"

namespace craterwind::rooms {
namespace {

SlotStatus StatusOfSlot(const net::Json& room, int slot) {
  return static_cast<SlotStatus>(room.Int(fmt::format("slotstatus{}", slot)));
}

Occupant ReadOccupant(const net::Json& room, int slot) {
  const std::string suffix = std::to_string(slot);
  const auto text = [&](const char* key) { return room.Text(key + suffix); };
  const auto number = [&](const char* key) { return room.Int(key + suffix); };
  return {.id = text("id"),
          .cid = text("cid"),
          .mid = text("mid"),
          .guildName = text("guildname"),
          .posName = text("PosName"),
          .level = number("level"),
          .petId = number("petId"),
          .mount = number("mount"),
          .look = avatar::ReadLook(room, {.suffix = suffix,
                                          .hairColor = "HairColor",
                                          .capaColor = "CapaColor",
                                          .weaponType = "WeaponType"})};
}

// The tuple holds references into the occupant, so it must not outlive it. The cid, guildName and
// posName are left out: a change in them alone does not count as another look.
auto Fingerprint(const Occupant& who) {
  const avatar::Look& look = who.look;
  return std::tie(who.id, look.CnameX, who.mid, who.level, look.EyeId, look.HeadId,
                  look.CharacterId, look.GunId, look.CupId, look.CapaId, who.petId, who.mount,
                  look.Hair_ItemId, look.Capa_ItemId);
}

}  // namespace

std::vector<RoomRow> ReadRoomList(const net::Json& reply) {
  std::vector<RoomRow> rows;
  const int count = reply.At("pref").Int("roomcount");
  for (int index = 0; index < count; ++index) {
    const net::Json& room = At(reply.Items(), index);
    RoomRow row{.id = room.Text("id"),
                .name = room.Text("roomname"),
                .busy = room.Int("roomstatus") > 0,
                .locked = room.Int("hadPass") == 1};
    for (int slot = 1; slot <= slotCount; ++slot) {
      const SlotStatus status = StatusOfSlot(room, slot);
      if (status == SlotStatus::Taken) ++row.taken;
      // A closed slot counts in neither: one taken, one open and one closed give taken 1 and
      // usable 2.
      if (status == SlotStatus::Taken || status == SlotStatus::Open) ++row.usable;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

bool Occupant::LooksUnlike(const Occupant& other) const {
  return Fingerprint(*this) != Fingerprint(other);
}

RoomState ReadRoomState(const net::Json& reply) {
  RoomState room;
  room.id = reply.Text("id");
  room.status = static_cast<RoomStatus>(reply.Int("roomstatus"));
  room.owner = reply.Int("owner");
  for (int number = 1; SlotState & slot : room.slots) {
    slot.status = StatusOfSlot(reply, number);
    slot.playerId = reply.Text(fmt::format("slot{}", number));
    slot.ready = reply.Int(fmt::format("playerstatus{}", number)) == 1;
    if (slot.Taken()) slot.occupant = ReadOccupant(reply, number);
    ++number;
  }
  return room;
}

// With owner 2, a taken but unready slot 1 makes othersReady false; open slots and the owner's own
// mark do not count.
Rights RightsOf(const RoomState& room, const std::string& playerId) {
  Rights rights{.waiting = room.status == RoomStatus::Waiting};
  for (int number = 1; const SlotState& slot : room.slots) {
    // The number moves on before the continue below, or it would lag behind the slot.
    const bool owners = number++ == room.owner;
    if (!owners && slot.Taken() && !slot.ready) rights.othersReady = false;
    if (slot.playerId != playerId) continue;
    // If the player's id stands in several slots, the first gives ready, while owning any one is
    // enough for owner.
    if (!rights.seated) rights.ready = slot.ready;
    rights.seated = true;
    rights.owner = rights.owner || owners;
  }
  return rights;
}

}  // namespace craterwind::rooms
