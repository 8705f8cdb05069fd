// The fuzz targets. Each builds its programs afresh, so one input always tells the same story.
#pragma once

#include <array>
#include <string_view>

#include "fuzz/choices.h"

namespace craterwind::fuzz {

// Frames from clients to a battle server. No callback may fail.
void LobbyFrames(Choices& choices);
void BattleFrames(Choices& choices);
// Socket events from a broken backend. A handler may fail; the program has to carry on.
void ServerEvents(Choices& choices);
void TownEvents(Choices& choices);
void BattleEvents(Choices& choices);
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
    {"town_events", TownEvents},
    {"battle_events", BattleEvents},
    {"player_input", PlayerInput},
});

}  // namespace craterwind::fuzz
