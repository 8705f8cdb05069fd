// The fuzz targets. Each builds its programs afresh, so one input always tells the same story.
#pragma once

#include <array>
#include <string_view>

#include "fuzz/choices.h"

namespace craterwind::fuzz {

// Frames from clients to a battle server. No callback may fail.
void LobbyFrames(Choices& choices);
void BattleFrames(Choices& choices);
// Frames from a broken battle server to a client in its battle. No callback of the client may fail.
void ServerFrames(Choices& choices);
// Socket events from a broken backend. A handler may fail; the program has to carry on.
void ServerEvents(Choices& choices);
void TownEvents(Choices& choices);
void BattleEvents(Choices& choices);
// At a turn table or in the guild city.
void SocketModeEvents(Choices& choices);
// Requests from a client, spoilt, to the practice backend. No callback of the backend may fail.
void BackendRequests(Choices& choices);
// Records of the world spoilt on disk between two runs of the practice backend, then played on.
void StoredWorld(Choices& choices);
// Taps and keys in the whole game. No callback of any program may fail.
void PlayerInput(Choices& choices);

struct Target {
  std::string_view name;
  void (*run)(Choices&);
};

inline constexpr auto targets = std::to_array<Target>({
    {"lobby_frames", LobbyFrames},
    {"battle_frames", BattleFrames},
    {"server_events", ServerEvents},
    {"server_frames", ServerFrames},
    {"town_events", TownEvents},
    {"battle_events", BattleEvents},
    {"socket_mode_events", SocketModeEvents},
    {"backend_requests", BackendRequests},
    {"player_input", PlayerInput},
    {"stored_world", StoredWorld},
});

}  // namespace craterwind::fuzz
