/*
 * Keeps a room's lists free of duplicates and in order of arrival, so the front of MemberIds names
 * the host, and the next in line takes over when the host is removed.
 */
#include "battle_server/room_details.h"

#include <algorithm>
#include <utility>

namespace craterwind::battle_server {

bool Contains(const std::vector<Member>& members, const Member& member) {
  return std::ranges::find(members, member) != members.end();
}

void SetListed(std::vector<Member>& members, const Member& member, bool listed) {
  if (!listed) {
    std::erase(members, member);
  } else if (!Contains(members, member)) {
    members.push_back(member);
  }
}

void RoomDetails::SetPassword(std::string password) {
  // Read before the move, which leaves `password` in an unspecified state.
  IsPassworded = !password.empty();
  Password = std::move(password);
}

void RoomDetails::AddMember(const Member& member) { SetListed(MemberIds, member, true); }

void RoomDetails::AddStartedMember(const Member& member) {
  SetListed(StartedMembers, member, true);
}

void RoomDetails::AddKicked(const Member& member) { SetListed(KickedIds, member, true); }

bool RoomDetails::RemoveMember(const Member& member) {
  // A stranger ends here, so the other lists change only for a real member. Of A, B and C,
  // removing A makes B the host.
  if (std::erase(MemberIds, member) == 0) return false;
  std::erase(StartedMembers, member);
  std::erase(ready, member);
  return true;
}

bool RoomDetails::IsKickedMember(const Member& member) const { return Contains(KickedIds, member); }

bool RoomDetails::IsRoomHost(const Member& member) const {
  return !MemberIds.empty() && MemberIds.front() == member;
}

}  // namespace craterwind::battle_server
