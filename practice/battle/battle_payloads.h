// What the backend writes about a battle and its fighters.
#pragma once

#include <string>

#include "net/json.h"
#include "practice/battle/battle.h"

namespace craterwind::practice {

// To the battle server: "createRoomServer" and "ServerPlayerData".
net::Json RoomOrder(const Battle& battle);
net::Json PlayerData(const Seat& seat);

// To a client: "ServerPrep", and "GetMe" or "spawnLobby".
net::Json SignInData(const Battle& battle, const Seat& seat);
net::Json Appearance(const Seat& seat, const std::string& socketId);

}  // namespace craterwind::practice
