// The real craterwind-server: starting, waiting for a battle, and running one.
#include <algorithm>
#include <fstream>

#include <arpa/inet.h>
#include <unistd.h>

#include "bench/figures.h"
#include "bench/gauges.h"
#include "bench/live_game.h"
#include "net/module.h"
#include "practice/battle/battle_servers.h"
#include "practice/battle/battles.h"

namespace craterwind::bench {
namespace {

constexpr int starts = 21;
constexpr int measuredSeconds = 20;

int FreePort() { return net::MakeTcpNetwork()->Listen({})->Port(); }

bool Listens(int port) {
  const sockaddr_in address{
      .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  const int result = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(probe);
  return result == 0;
}

practice::Command WithoutBackend(int port) {
  return practice::ServerCommand({.backend = fmt::format("ws://127.0.0.1:{}", FreePort()),
                                  .processId = "orphan",
                                  .port = port,
                                  .registrationPassword = "one",
                                  .maintenancePassword = "two"});
}

int OnlyChild() {
  int child = 0;
  std::ifstream("/proc/thread-self/children") >> child;
  if (child == 0) Fail("no battle server is running");
  return child;
}

Figures ServerStart() {
  std::vector<double> seconds;
  while (seconds.size() < starts) {
    const int port = FreePort();
    const practice::Command command = WithoutBackend(port);
    const double start = WallSeconds();
    practice::ChildProcess server(command);
    while (!Listens(port)) {
      if (server.ExitCode()) Fail("the server has ended");
      SleepUntil(WallSeconds() + 0.0002);
    }
    seconds.push_back(WallSeconds() - start);
  }
  return {{"serverStart", 1000 * Median(seconds)}};
}
CRATERWIND_BENCHMARK(ServerStart);

// One server has registered and has the balance; the other keeps trying to reach its backend.
Figures ServerIdle() {
  LiveGame game;
  const Ref<practice::BattleServer> server =
      game.Backend().Get<practice::BattleServers>().Acquire();
  const int registered = OnlyChild();
  const practice::ChildProcess orphan(WithoutBackend(0));
  game.Wait(3);
  if (!server || !server->Registered()) Fail("the server has not registered");

  const ProcessGauge up(registered);
  const ProcessGauge down(orphan.Id());
  game.Wait(measuredSeconds);
  return {{"idleCore", up.PercentOfACore()},
          {"orphanCore", down.PercentOfACore()},
          {"idleMemory", std::max(up.PeakMiB(), down.PeakMiB())}};
}
CRATERWIND_BENCHMARK(ServerIdle);

Figures ServerFight() {
  LiveGame game;
  const std::vector<test::Client*> players = NewPlayers(game, 6);
  const Ref<practice::Battle> battle =
      game.Backend().Get<practice::Battles>().Order(ThreeAgainstThree(players));
  game.WaitForPlay(*players.front());
  const std::string address = battle->server->Address();
  const int port = std::stoi(address.substr(address.find(':') + 1));

  const ProcessGauge server(OnlyChild());
  const std::vector<double> before = BytesReceivedFrom(port);
  game.Fight(players, measuredSeconds);
  const std::vector<double> after = BytesReceivedFrom(port);
  if (battle->Over() || after.size() != players.size()) Fail("not all six fought to the end");

  double most = 0;
  for (std::size_t i = 0; i < after.size(); ++i) most = std::max(most, after[i] - before.at(i));
  return {{"fightCore", server.PercentOfACore()},
          {"fightMemory", server.PeakMiB()},
          {"fightTraffic", most / 1000 / measuredSeconds}};
}
CRATERWIND_BENCHMARK(ServerFight);

}  // namespace
}  // namespace craterwind::bench
