#include "bench/live_game.h"

#include <algorithm>
#include <array>

#include "bench/gauges.h"
#include "net/curl/curl_client.h"
#include "net/module.h"

namespace craterwind::bench {
namespace {

constexpr int framesPerSecond = 60;
constexpr int framesPerTurn = 4 * framesPerSecond;

// Walks one way and back, which leaves it facing the middle of the map, and fires.
void Play(test::Client& player, int frame) {
  const bool onTheLeft = ScreenOf(player).myMotorRb->GetObject().position.x < 0;
  struct Stroke {
    const char* key;
    int down;
    int up;
  };
  const std::array<Stroke, 4> strokes{{{onTheLeft ? "Left" : "Right", 0, 30},
                                       {onTheLeft ? "Right" : "Left", 35, 70},
                                       {"1", 80, 85},
                                       {"Space", 100, 190}}};
  for (const auto& [key, down, up] : strokes) {
    if (frame != down && frame != up) continue;
    player.Service<Input>().Post(KeyEvent{.key = key, .down = frame == down});
  }
}

}  // namespace

LiveGame::LiveGame()
    : BattleGame({},
                 [](Runtime& runtime) {
                   net::Install(runtime, net::MakeTcpNetwork(), net::MakeCurlClient());
                 }),
      due(WallSeconds()) {
  BackendRuntime().Every(Phase::Send, &Backend(), [this] {
    constexpr double longestDebt = 0.1;
    due = std::max(due + BackendRuntime().FrameSeconds(), WallSeconds() - longestDebt);
    SleepUntil(due);
  });
}

void LiveGame::Fight(const std::vector<test::Client*>& players, int seconds) {
  for (int frame = 0; frame < seconds * framesPerSecond; ++frame) {
    for (int offset = 0; test::Client * player : players) {
      Play(*player, (frame + offset) % framesPerTurn);
      offset += framesPerTurn / 6;
    }
    Step();
  }
}

std::vector<test::Client*> NewPlayers(test::Journey& game, int count) {
  constexpr std::array names{"Adaline", "Bertram", "Cleopatra", "Dorian", "Eleanor", "Ferdinand"};
  std::vector<test::Client*> players;
  for (int number = 0; number < count; ++number) {
    players.push_back(&game.NewPlayer(At(names, number)));
  }
  return players;
}

practice::BattleOrder ThreeAgainstThree(const std::vector<test::Client*>& players) {
  practice::BattleOrder order{.battleType = 1, .map = 1};
  for (int number = 0; const test::Client* player : players) {
    At(order.teams, number++ / 3).push_back(&player->Character());
  }
  return order;
}

}  // namespace craterwind::bench
