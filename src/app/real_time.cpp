#include "app/real_time.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "net/network.h"

namespace craterwind::app {
namespace {

using namespace std::chrono_literals;
using Clock = net::Network::Clock;

constexpr Clock::duration idleNap = 250ms;
// After a longer stall, such as a suspended machine, the lost time is dropped and not raced
// through.
constexpr Clock::duration longestDebt = 1s;

// A signal handler can reach nothing but a global.
volatile std::sig_atomic_t askedToEnd = 0;

}  // namespace

void RunInRealTime(Runtime& runtime, const std::function<bool()>& idle) {
  for (const int signal : {SIGTERM, SIGINT}) std::signal(signal, [](int) { askedToEnd = 1; });
  auto& network = runtime.Service<net::Network>();
  const Clock::duration frame = Clock::duration(1s) / runtime.FramesPerSecond();

  for (Clock::time_point due = Clock::now(); askedToEnd == 0;) {
    const Clock::time_point now = Clock::now();
    for (due = std::max(due, now - longestDebt); due <= now; due += frame) {
      runtime.Step();
      if (runtime.Quitting()) return;
    }
    if (idle && idle()) network.Wait(due + idleNap);
    std::this_thread::sleep_until(due);
  }
}

}  // namespace craterwind::app
