// Readers of the backend's larger payloads. Each throws at a missing or ill-formed key.
#pragma once

#include "battle_server/balance/server_data.h"
#include "battle_server/loadout.h"
#include "battle_server/room_details.h"
#include "net/json.h"
#include "terrain/crater_tables.h"

namespace craterwind::battle_server {

// "createRoomServer"
RoomDetails ReadRoomOrder(const net::Json& order);
// "ServerPlayerData"
Loadout ReadLoadout(const net::Json& data);
// "GetDataServer". Each value is stored as it is read, so those before a bad key stay.
void ReadBalance(const net::Json& answer, ServerData& data, terrain::CraterTables& craters);

}  // namespace craterwind::battle_server
