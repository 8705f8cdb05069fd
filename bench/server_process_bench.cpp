// What a battle server costs while no battle runs. Goals: it listens within 30 ms of its start,
// and idles on at most 0.1 % of a core and 20 MiB, whether the backend is up or down.
#include <chrono>
#include <ctime>
#include <fstream>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "battle_server/server_config.h"
#include "net/module.h"
#include "net/socket_server.h"
#include "practice/child_process.h"

namespace craterwind {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int FreePort() { return net::MakeTcpNetwork()->Listen({})->Port(); }

practice::Command ServerCommand(int backendPort, int port) {
  return {.program = "craterwind-server",
          .arguments = {"--backend", fmt::format("ws://127.0.0.1:{}", backendPort), "--listen",
                        fmt::format("127.0.0.1:{}", port)},
          .environment = {{battle_server::registrationPasswordVariable, "one"},
                          {battle_server::maintenancePasswordVariable, "two"}}};
}

bool Listens(int port) {
  const sockaddr_in address{
      .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  const int result = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(probe);
  return result == 0;
}

double CpuSeconds(int process) {
  clockid_t clock{};
  timespec used{};
  clock_getcpuclockid(process, &clock);
  clock_gettime(clock, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

double ResidentMiB(int process) {
  double size = 0;
  double resident = 0;
  std::ifstream(fmt::format("/proc/{}/statm", process)) >> size >> resident;
  return resident * getpagesize() / (1 << 20);
}

void ServerStartToListening(benchmark::State& state) {
  for (auto _ : state) {
    const int port = FreePort();
    const practice::Command command = ServerCommand(FreePort(), port);
    const Clock::time_point start = Clock::now();
    practice::ChildProcess server(command);
    while (!Listens(port)) {
      if (server.ExitCode()) return state.SkipWithError("the server has ended");
      std::this_thread::sleep_for(200us);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(ServerStartToListening)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void ServerIdle(benchmark::State& state, bool backendUp) {
  constexpr int measuredSeconds = 20;
  Runtime runtime({.role = Role::Server, .framesPerSecond = 10});
  net::Install(runtime, net::MakeTcpNetwork());
  const int backendPort = FreePort();
  std::optional<net::SocketServer> backend;
  if (backendUp) backend.emplace(runtime, net::ListenOptions{.port = backendPort});
  const auto run = [&](int seconds) {
    for (int frame = 0; frame < seconds * runtime.FramesPerSecond(); ++frame) {
      runtime.Step();
      std::this_thread::sleep_for(100ms);
    }
  };

  const practice::ChildProcess server(ServerCommand(backendPort, 0));
  run(2);
  for (auto _ : state) {
    const double before = CpuSeconds(server.Id());
    run(measuredSeconds);
    state.counters["core %"] = 100 * (CpuSeconds(server.Id()) - before) / measuredSeconds;
    state.counters["MiB"] = ResidentMiB(server.Id());
  }
}
BENCHMARK_CAPTURE(ServerIdle, BackendUp, true)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ServerIdle, BackendDown, false)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace craterwind
