// The whole game on real sockets and the wall clock, with each battle server a real process. The
// backend and the players' clients, which have no window, run in this one.
#pragma once

#include <vector>

#include "tests/battle_client/battle_game.h"

namespace craterwind::bench {

class LiveGame : public test::BattleGame {
 public:
  LiveGame();

  // They walk, load and fire by the keyboard, at about the pace that the rules allow.
  void Fight(const std::vector<test::Client*>& players, int seconds);

 private:
  double due;  // of the backend's next frame, on the wall clock
};

std::vector<test::Client*> NewPlayers(test::Journey& game, int count);
// What the others say in the town's chat to one who stands there: enough lines to fill its small
// view, as a few minutes among other players do.
void Chatter(test::Journey& game, practice::Player& listener,
             const std::vector<test::Client*>& speakers);
// On diggable ground, and without the closing beams. With fewer than six, blue is short.
practice::BattleOrder ThreeAgainstThree(const std::vector<test::Client*>& players);

}  // namespace craterwind::bench
