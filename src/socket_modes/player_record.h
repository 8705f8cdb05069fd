// What a position sender reports of its player.
#pragma once

#include <string>

#include "net/record.h"

namespace craterwind::socket_modes {

struct Position {
  float x = 0;
  float y = 0;
  CRATERWIND_KEYS(x, y);
};

struct Player {
  std::string id{};  // left empty: the backend knows the sender
  Position position;
  int enumState = 0;
  bool facingRight = false;
  float tankRotation = 0;
  float barrelRotation = 0;
  int CurrentRound = 0;
  int Currentturn = 0;
  int SyncTurn = 0;
  int PlayerMove = 0;
  CRATERWIND_KEYS(id, position, enumState, facingRight, tankRotation, barrelRotation, CurrentRound,
                  Currentturn, SyncTurn, PlayerMove);
};

}  // namespace craterwind::socket_modes
