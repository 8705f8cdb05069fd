// The payloads that a battle server sends to the backend.
#pragma once

#include <string>
#include <vector>

#include "net/record.h"

namespace craterwind::battle_server {

// "GetDataServer": the registration.
struct GetData {
  std::string keycode;  // the registration password
  int insidePass = 0;
  std::string serverId;
  double port = 0;
  std::string host;
  int ctype = 0;
  std::string pid;
  CRATERWIND_KEYS(keycode, insidePass, serverId, port, host, ctype, pid);
};

// "GetDataNetWork"
struct DataInfo {
  std::string cid;
  std::string fid;
  CRATERWIND_KEYS(cid, fid);
};

// "RoomCreatedFight" and "CloseLobby"
struct LobbyC {
  std::string lobbyId;
  CRATERWIND_KEYS(lobbyId);
};

// "GameReport"
struct LobbyCs {
  std::string lobbyId;
  int numbPlayer = 0;
  CRATERWIND_KEYS(lobbyId, numbPlayer);
};

// The three reports of what happened during a battle each end with `number`: they are counted
// from 1 in each room, deaths, deliveries and items together, so that the backend takes each once
// and for its own battle, however often a report reaches it. The item report names its room too.

// "DiedRecords"
struct DeadRegister {
  std::string killed;  // empty for a bot
  std::string killer;  // likewise; "NoKiller" for a fall
  std::string fightId;
  int number = 0;
  CRATERWIND_KEYS(killed, killer, fightId, number);
};

// "SubmitCaravan"
struct CaravanData {
  std::string cid;
  std::string lobbyId;
  int number = 0;
  CRATERWIND_KEYS(cid, lobbyId, number);
};

// "RegisterItem"
struct ItemRegister {
  std::string cid;
  int slot = 0;
  std::string lobbyId;
  int number = 0;
  CRATERWIND_KEYS(cid, slot, lobbyId, number);
};

// One fighter's shots that struck a foe, for the backend's tasks.
struct ShotsHit {
  std::string cid;
  int hits = 0;
  CRATERWIND_KEYS(cid, hits);
};

// "GameOutcome"
struct GameOutcome {
  std::string fightId;
  std::string dataId;
  std::string keycode;  // the "ServerPassword" of the balance answer
  int whowin = 0;
  int serverNum = 0;
  int gameMode = 0;
  int battleType = 0;
  int whowinPlayer = 0;
  int arenaId = 0;
  // Added last, and only for players who hit: a backend that does not know the key loses nothing.
  std::vector<ShotsHit> hits;
  // Added after it: the character ids of the players still in the battle at its end. One whose
  // connection dropped, or who left, is gone from the room though the backend may still have it
  // seated, and fought no more of the battle than one who quit.
  std::vector<std::string> present;
  CRATERWIND_KEYS(fightId, dataId, keycode, whowin, serverNum, gameMode, battleType, whowinPlayer,
                  arenaId, hits, present);
};

}  // namespace craterwind::battle_server
