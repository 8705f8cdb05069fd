// The taps that take a player into a room, for tests that are about what comes after.
#pragma once

#include <string_view>

#include "tests/support/driver.h"

namespace craterwind::test {

// `lobby` is the hub's button, `mode` the name on a card.
inline void OpenList(Driver& player, std::string_view lobby, std::string_view mode) {
  player.WaitFor(lobby);
  player.Tap(lobby);
  player.Tap(mode);
  player.WaitFor("Create Room");
}

// From a room list.
inline void CreateRoom(Driver& player, std::string_view name, std::string_view password = {}) {
  player.Tap("Create Room");
  player.Type("troomName", name);
  if (!password.empty()) {
    player.Tap("isPass");
    player.Type("roompassword", password);
  }
  player.Tap("ConfirmRoomBtn");
  player.WaitFor("StartFight");
}

inline void TapWhenReady(Driver& player, std::string_view target) {
  player.WaitFor(target);
  player.Tap(target);
}

// Out of a room, with the question answered.
inline void LeaveRoom(Driver& player) {
  TapWhenReady(player, "CloseRoomBtn");
  player.Tap("leaveRoomBtn");
}

// From a room list back to the town, through the lobby's cards.
inline void CloseList(Driver& player) {
  TapWhenReady(player, "closeButtonArena");
  TapWhenReady(player, "closeButtonArenaMode");
}

// Both end up in the room "Bugs" of the first dungeon, the member not yet ready.
inline void MeetInDungeonRoom(Driver& owner, Driver& member) {
  OpenList(owner, "openDungeons", "Buzzing Orchard");
  CreateRoom(owner, "Bugs");
  OpenList(member, "openDungeons", "Buzzing Orchard");
  TapWhenReady(member, "Bugs");
  member.WaitFor("Ready");
}

}  // namespace craterwind::test
