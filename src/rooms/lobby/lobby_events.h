// What the two lobbies say to the backend and hear from it: twin events, and their payloads.
#pragma once

#include <string>

#include "net/record.h"

namespace craterwind::rooms {

// One table for each lobby, handed to the RoomLobby constructor, so that the same steps can run
// under either set of names. A field left out of a table would still compile and be a null
// pointer, so a new event needs an entry in both.
struct LobbyEvents {
  using Name = const char*;

  Name list;  // both ways
  // Requests.
  Name create, join, pollRoom, openSlot, closeSlot, kickSlot;
  Name ready, cancelReady, start, cancelStart, leave;
  // Answers.
  Name askPassword, full, notAvailable, wrongPassword, entered, roomState, left, kicked;
  // The key of "spawn" that names the room which the player is still in.
  Name resumeKey;
};

inline constexpr LobbyEvents arenaEvents{
    .list = "updateArenaList",
    .create = "createRoomArena",
    .join = "joinRoom",
    .pollRoom = "updateRoomArena",
    .openSlot = "openSlot",
    .closeSlot = "closeSlot",
    .kickSlot = "kickSlot",
    .ready = "onReadyFight",
    .cancelReady = "onCancelFight",
    .start = "onStartFight",
    .cancelStart = "onCancelStartFight",
    .leave = "closeRoom",
    .askPassword = "onPassword",
    .full = "FullRoom",
    .notAvailable = "RoomNotAvailable",
    .wrongPassword = "WrongPassword",
    .entered = "OpenCreateRoom",
    .roomState = "UpdateRoomIn",
    .left = "CloseRoomX",
    .kicked = "KickRoom",
    .resumeKey = "roomId",
};

// These names follow no single rule and cannot be derived from the arena's: joinRoom becomes
// joinDungeon, openSlot becomes openSlotDungeon, and roomId becomes droomId.
inline constexpr LobbyEvents dungeonEvents{
    .list = "updateDungeonsList",
    .create = "createRoomDungeons",
    .join = "joinDungeon",
    .pollRoom = "updateRoomDungeon",
    .openSlot = "openSlotDungeon",
    .closeSlot = "closeSlotDungeon",
    .kickSlot = "kickSlotDungeon",
    .ready = "onReadyFightDungeon",
    .cancelReady = "onCancelFightDungeon",
    .start = "onStartFightDungeon",
    .cancelStart = "onCancelStartFightDungeon",
    .leave = "closeDungeon",
    .askPassword = "onPasswordDungeon",
    .full = "FullDungeon",
    .notAvailable = "RoomNotAvailableDungeon",
    .wrongPassword = "WrongPasswordDungeon",
    .entered = "OpenCreateDungeon",
    .roomState = "UpdateDungeonIn",
    .left = "CloseDungeonX",
    .kicked = "KickDungeon",
    .resumeKey = "droomId",
};

struct ArenaData {
  int arenaModID = 0;
  CRATERWIND_KEYS(arenaModID);
};

// The wish for a new room. hadpass, 1 or 0, tells whether the room is private; roompass alone does
// not, since the dialog fills it in even when its toggle is off.
struct RoomData {
  std::string roomname;
  std::string roompass;
  int hadpass = 0;
  int arenaModez = 0;
  CRATERWIND_KEYS(roomname, roompass, hadpass, arenaModez);
};

// Names a room to enter. passwordIn is text, not a number: it stays "0" unless the player has been
// through the password dialog, which sends "1" along with what was typed.
struct RoomIdentiy {
  std::string roomid;
  std::string password;
  std::string passwordIn = "0";
  CRATERWIND_KEYS(roomid, password, passwordIn);
};

// As slots count from 1, the default of 0 names none.
struct RoomSlot {
  std::string roomid;
  int slotid = 0;  // from 1
  CRATERWIND_KEYS(roomid, slotid);
};

}  // namespace craterwind::rooms
