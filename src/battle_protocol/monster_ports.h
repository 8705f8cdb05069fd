// What a client needs to dress a fighter that no player steers. The values come with the spawn
// and never change.
#pragma once

#include "net/multiplayer/port.h"

namespace craterwind::battle_protocol {

// A bot or a bandit: a figure like a player's.
struct EnemyFighterPort : net::Port<> {
  struct Values {
    int dnaVoice = 0;
    int Level = 0;
    int tagnum = 0;  // of a bot, from 1: its face takes the slot three further on
    bool isBot = false;
    int TypeMon = 0;
    int Team = 0;
    int BanditsId = 0;  // its look
    int MonId = 0;      // its name
  };
};

// A beast, with a body of its own.
struct EnemyManagerPort : net::Port<> {
  struct Values {
    int EnemyId = 0;  // its body
    int MonId = 0;    // its name
  };
};

}  // namespace craterwind::battle_protocol
