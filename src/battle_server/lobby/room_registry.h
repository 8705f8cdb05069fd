// The rooms of a battle server, in the order of their creation. An emptied room stays, until the
// server holds as many as it may and another is made: then the oldest that nobody is in and that
// never started makes room for it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "battle_server/room_details.h"

namespace craterwind::battle_server {

using RoomHandle = std::shared_ptr<RoomDetails>;

class RoomRegistry {
 public:
  const std::vector<RoomHandle>& CreatedRooms() const { return rooms; }
  RoomHandle Add(RoomDetails room);
  void DeleteRooms(std::string_view roomName);
  void Clear() { rooms.clear(); }

  // Each is null without such a room. The case of a name does not matter.
  RoomHandle ReturnRoomDetails(std::string_view roomName) const;
  RoomHandle ReturnRoomDetails(const Member& member) const;
  // The last that the backend ordered.
  RoomHandle Ordered() const;
  // The oldest room that nobody is in and that never started, which may go without a trace: it
  // is listed to nobody, and it loaded no scene. Null when every room is held or has started.
  RoomHandle OldestIdle() const;

 private:
  std::vector<RoomHandle> rooms;
};

}  // namespace craterwind::battle_server
