// A room as the backend reports it, and what that lets the player do.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "avatar/look.h"
#include "net/json.h"

namespace craterwind::rooms {

inline constexpr int slotCount = 3;

enum class SlotStatus { Closed, Open, Taken };
// Any other number is a room that is busy in some other way.
enum class RoomStatus { Waiting, Starting };

struct RoomRow {
  std::string id;
  std::string name;
  int taken = 0;
  int usable = 0;
  bool busy = false;
  bool locked = false;
};

// The rows of a list reply, which are its first members.
std::vector<RoomRow> ReadRoomList(const net::Json& reply);

struct Occupant {
  std::string id, cid, mid, guildName, posName;
  int level = 0;
  int petId = 0;
  int mount = 0;
  avatar::Look look;

  // False for changes that are not worth building the avatar anew.
  bool LooksUnlike(const Occupant& other) const;
};

struct SlotState {
  SlotStatus status = SlotStatus::Closed;
  std::string playerId;  // the account's, not the character's
  bool ready = false;
  Occupant occupant;  // of a taken slot

  bool Taken() const { return status == SlotStatus::Taken; }
};

struct RoomState {
  std::string id;
  RoomStatus status = RoomStatus::Waiting;
  int owner = 0;  // a slot, from 1
  std::array<SlotState, slotCount> slots;
};

RoomState ReadRoomState(const net::Json& reply);

struct Rights {
  bool seated = false;
  bool owner = false;
  bool ready = false;
  bool waiting = false;  // the room is; nothing changes in a busy one
  bool othersReady = true;

  bool MayArrangeSlots() const { return owner && waiting; }
  bool MayPrepare() const { return waiting && !ready; }
  bool MayLeave() const { return waiting || !(owner || ready); }
};

Rights RightsOf(const RoomState& room, const std::string& playerId);

}  // namespace craterwind::rooms
