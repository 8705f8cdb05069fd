/*
 * Holds the rooms in one vector that grows at the back, so a scan from the front meets the oldest
 * first and one from the back the newest. Lookups hand out shared handles, and a deleted room
 * lives on while someone holds one.
 */
#include "battle_server/lobby/room_registry.h"

#include <utility>

#include "battle_server/lobby/room_rules.h"

namespace craterwind::battle_server {

RoomHandle RoomRegistry::Add(RoomDetails room) {
  return rooms.emplace_back(std::make_shared<RoomDetails>(std::move(room)));
}

void RoomRegistry::DeleteRooms(std::string_view roomName) {
  // The lookup gives null for an unknown name, and no stored handle is null, so then nothing is
  // erased.
  std::erase(rooms, ReturnRoomDetails(roomName));
}

RoomHandle RoomRegistry::ReturnRoomDetails(std::string_view roomName) const {
  for (const RoomHandle& room : rooms) {
    if (SameName(room->Name, roomName)) return room;
  }
  return nullptr;
}

RoomHandle RoomRegistry::ReturnRoomDetails(const Member& member) const {
  for (const RoomHandle& room : rooms) {
    if (member && Contains(room->MemberIds, member)) return room;
  }
  return nullptr;
}

RoomHandle RoomRegistry::Ordered() const {
  for (auto room = rooms.rbegin(); room != rooms.rend(); ++room) {
    if ((*room)->ordered) return *room;
  }
  return nullptr;
}

RoomHandle RoomRegistry::OldestIdle() const {
  for (const RoomHandle& room : rooms) {
    if (room->MemberIds.empty() && !room->IsStarted && !room->ordered) return room;
  }
  return nullptr;
}

}  // namespace craterwind::battle_server
