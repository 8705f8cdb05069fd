// The lobby's rules on names, joins, kicks and starts. Clients ask them too, before they send.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "battle_server/loadout.h"
#include "battle_server/room_details.h"

namespace craterwind::battle_server {

inline constexpr int MINUMUM_PLAYERS = 1;
inline constexpr int MAXIMUM_PLAYERS = 8;
// Rooms stay when they empty, and each is sent to every newcomer, so a player who made room after
// room would fill the server's memory and then the newcomers' first message past its limit. As
// many as the server has seats for pairs, with some to spare; beyond them a new room takes the
// place of the oldest that nobody is in and that never started, and is refused when there is none.
inline constexpr std::size_t mostRooms = 64;

// The text that tells the player why not; nothing when it is allowed.
using Refusal = std::optional<std::string>;

// Drops one trailing UTF-16 unit of U+0100 or above, which some text fields append.
void SanitizeInputString(std::string& text);
// These two tidy the text, whether or not they accept it.
Refusal SanitizeUsername(std::string& username);
Refusal SanitizeRoomName(std::string& roomName);
Refusal SanitizePlayerCount(int count);
// A character id names scene objects on every client, so it must not look like a path.
Refusal CheckCharacterId(std::string_view cid);
// Names are the same whatever the case of their letters.
bool SameName(std::string_view a, std::string_view b);

// Refuses a number that lies outside a table which the battle indexes with it.
Refusal CheckRoomValues(const RoomDetails& room);
Refusal CheckLoadout(const Loadout& loadout);
// The player's tag, or in a war its team, must have a spawn point on the room's map.
Refusal CheckSeat(const RoomDetails& room, const Loadout& loadout);

// A null room is one that does not exist.
Refusal OnJoinRoom(const RoomDetails* room, std::string_view password, const Member& joiner);
Refusal OnCanKickMember(const RoomDetails* room, const Member& kicker);
bool CanUseStartButton(const RoomDetails* room, const Member& member);
Refusal OnCanStartRoom(const RoomDetails* room, const Member& member);

// Whether the room list offers it.
bool IsListed(const RoomDetails& room);

}  // namespace craterwind::battle_server
