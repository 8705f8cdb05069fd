// The practice backend at the real cost of a password hash, while 32 threads post wrong passwords
// as fast as they are answered: how long its frames take, and how soon another client is answered.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "bench/figures.h"
#include "bench/gauges.h"
#include "net/module.h"
#include "practice/backend.h"
#include "tests/support/test_runtime.h"

namespace craterwind::bench {
namespace {

constexpr int floodThreads = 32;
constexpr double measuredSeconds = 10;

// One form post on a connection of its own, as the client's web requests are; blocks until the
// backend has answered.
void Post(int port, std::string_view path, std::string_view form) {
  const sockaddr_in address{
      .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  const int connection = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = fmt::format(
        "POST {} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: {}\r\nConnection: close\r\n\r\n{}",
        path, form.size(), form);
    send(connection, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[4096];
    while (recv(connection, buffer, sizeof buffer, 0) > 0) {
    }
  }
  close(connection);
}

Figures PasswordFlood() {
  test::TestRuntime runtime{Role::Server};
  net::Install(runtime, net::MakeTcpNetwork(), nullptr);
  practice::Backend& backend = practice::Install(runtime, {});
  for (const char* email : {"ada@example.com", "bo@example.com", "cy@example.com"}) {
    backend.world.AddAccount(email).passwordHash = common::HashPassword("secret horse");
  }
  const int port = backend.server.Port();

  std::atomic<bool> stop = false;
  std::atomic<int> running = floodThreads + 1;
  std::vector<std::thread> flood;
  for (int i = 0; i < floodThreads; ++i) {
    flood.emplace_back([&stop, &running, port, i] {
      const std::string form =
          fmt::format("rUsername={}%40example.com&rPassword=wrong+horse", i % 3 == 0   ? "ada"
                                                                          : i % 3 == 1 ? "bo"
                                                                                       : "cy");
      while (!stop) Post(port, "/account/login", form);
      --running;
    });
  }
  // The first second, while the flood gathers, is not measured.
  const double measureFrom = WallSeconds() + 1;
  std::mutex answers;
  std::vector<double> answerSeconds;
  std::thread probe([&] {
    while (!stop) {
      const double start = WallSeconds();
      Post(port, "/account/forgot", "fEmail=nobody%40example.com");
      const std::scoped_lock lock(answers);
      if (start > measureFrom) answerSeconds.push_back(WallSeconds() - start);
    }
    --running;
  });

  std::vector<double> frames;
  const double end = measureFrom + measuredSeconds;
  for (double due = WallSeconds(); due < end; due += runtime.FrameSeconds()) {
    const double start = WallSeconds();
    runtime.Step();
    if (start > measureFrom) frames.push_back(WallSeconds() - start);
    SleepUntil(due + runtime.FrameSeconds());
  }
  stop = true;
  // What still waits is answered, so that the threads end.
  while (running > 0) runtime.Run(runtime.FrameSeconds());
  for (std::thread& thread : flood) thread.join();
  probe.join();

  const std::scoped_lock lock(answers);
  if (answerSeconds.empty()) Fail("the other client was never answered");
  // In the backend's frames. A request that arrives during one frame is read by the next, whose
  // reply goes out as that frame ends, so two is what an idle backend takes too.
  std::ranges::sort(answerSeconds);
  const double frame = runtime.FrameSeconds();
  return {{"floodLongestFrame", 1000 * *std::ranges::max_element(frames)},
          {"floodAnswer", Median(answerSeconds) / frame},
          {"floodAnswer99", answerSeconds.at(answerSeconds.size() * 99 / 100) / frame},
          {"floodAnswerSlowest", answerSeconds.back() / frame}};
}
CRATERWIND_BENCHMARK(PasswordFlood);

}  // namespace
}  // namespace craterwind::bench
