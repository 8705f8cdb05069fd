#include "app/real_time.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/scene/scheduler.h"
#include "net/network.h"

namespace craterwind::app {
namespace {

using namespace std::chrono_literals;
using Clock = net::Network::Clock;

constexpr Clock::duration idleNap = 2s;
// After a longer stall, such as a suspended machine, the lost time is dropped and not raced
// through.
constexpr Clock::duration longestDebt = idleNap + 100ms;
// What a program starts with, such as its first connection, takes a few frames to get going.
constexpr double settlingSeconds = 1;

}  // namespace

void RunInRealTime(Runtime& runtime, const std::function<bool()>& idle,
                   const std::function<int()>& framesPerWake) {
  auto& network = runtime.Service<net::Network>();
  const Clock::duration frame = Clock::duration(1s) / runtime.FramesPerSecond();

  for (Clock::time_point due = Clock::now(); !network.AskedToEnd();) {
    const Clock::time_point now = Clock::now();
    for (due = std::max(due, now - longestDebt); due <= now; due += frame) {
      runtime.Step();
      if (runtime.Quitting()) return;
    }
    const bool mayNap = runtime.Now() > settlingSeconds && runtime.Routines().Empty();
    if (mayNap && idle && idle()) {
      network.Wait(due + idleNap);
      // The frames of the nap are passed over, not run: running them would cost as much as staying
      // awake, and after traffic would hurry whatever that traffic starts. Game time still keeps
      // to the wall clock, for the waits that compare with it.
      const Clock::time_point woke = Clock::now();
      if (woke > due) {
        const auto missed = (woke - due) / frame;
        runtime.SkipFrames(missed);
        due += missed * frame;
      }
    }
    const int frames = framesPerWake ? std::max(framesPerWake(), 1) : 1;
    std::this_thread::sleep_until(due + (frames - 1) * frame);
  }
}

}  // namespace craterwind::app
