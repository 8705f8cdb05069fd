#include "bench/live_game.h"

#include <algorithm>
#include <array>

#include "bench/gauges.h"
#include "net/curl/curl_client.h"
#include "net/module.h"
#include "practice/features/chat.h"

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

void Chatter(test::Journey& game, practice::Player& listener,
             const std::vector<test::Client*>& speakers) {
  constexpr std::array lines{
      "Anyone for a duel in the arena?",
      "Mind the wind on the cliffs: it turns at the top of every round.",
      "gg",
      "Where do the pets live?",
      "Left of the fountain, past the stall with the striped roof.",
      "I have a spare spear if someone needs one, it hits hard but flies short.",
      "thanks!",
      "Three more for the dungeon, we start as soon as we are five."};
  const auto& chat = game.Backend().Get<practice::Chat>();
  // The small view keeps 20 lines.
  for (std::size_t at = 0; at < 3 * lines.size(); ++at) {
    chat.Tell(listener, practice::Chat::Channel::Lobby, speakers[at % speakers.size()]->Character(),
              lines[at % lines.size()]);
  }
}

practice::BattleOrder ThreeAgainstThree(const std::vector<test::Client*>& players) {
  practice::BattleOrder order{.battleType = 1, .map = 1};
  for (int number = 0; const test::Client* player : players) {
    At(order.teams, number++ / 3).push_back(&player->Character());
  }
  return order;
}

}  // namespace craterwind::bench
