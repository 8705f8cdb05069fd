// The practice backend on an in-memory network or on real loopback sockets, and players that speak
// its wire by hand, so that a test can send what no honest client would.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/socket_client.h"
#include "practice/backend.h"
#include "tests/net/transports.h"
#include "tests/support/test_runtime.h"

namespace craterwind::practice {

struct WireRig : Tracked {
  // With BackendOptions::auditWorld a change that no request reached fails the test: it would be
  // lost on disk.
  explicit WireRig(BackendOptions options = {}, net::Transport transport = net::Transport::Memory);

  // A data web request with the shared password; the reply's body as JSON.
  net::Json Ask(std::string_view path, net::Form form);
  // That many frames of the runtime's clock. Over sockets, what is on the wire between two frames
  // arrives before the second, so that a table answers in as many frames on either transport.
  void Run(float seconds = 0.1f);
  // Runs on, frame by frame, until the condition holds or that many seconds of the runtime's clock
  // have gone by; whether it holds.
  bool RunUntil(const std::function<bool()>& condition, float seconds = 10);
  // Moves the backend's date on without running the frames between.
  void Skip(std::chrono::seconds time) { backend->options.startTime += time; }
  // After each frame, once the wire is quiet: for what stands between a player and the backend.
  std::function<void()> afterFrame;

  const net::Transport transport;
  const std::shared_ptr<net::Network> network;
  const std::shared_ptr<net::WebClient> web;
  test::TestRuntime runtime{Role::Server};
  Ref<Backend> backend;

 private:
  void Settle();
};

class WirePlayer : public Tracked {
 public:
  // A new account with one new character, signed in and in the town. It connects to `port`, or
  // when that is 0 to the backend's.
  WirePlayer(WireRig& rig, std::string_view name, int port = 0);
  // The character's player signing in again, as a client started anew.
  WirePlayer(WireRig& rig, Character& character, int port = 0);

  void Emit(std::string_view event, const net::Json& data = {}) { link.Emit(event, data); }
  // Its link breaks, as a lost connection's would: what was sent before is on the wire.
  void Hang() { link.Close(); }
  // The events that it has heard since it last asked, by name.
  std::vector<std::string> Heard();
  // The payload of the last event of that name.
  const net::Json& Last(std::string_view event) const;

  // Hears that event too, besides the answers that every player hears.
  void Listen(std::string event);

  Character& character;
  // Every event that it has heard, with its payload, in order.
  std::vector<std::pair<std::string, net::Json>> transcript;

 private:
  net::SocketClient link;
  std::vector<std::string> heard;
  std::map<std::string, net::Json, std::less<>> last;
};

}  // namespace craterwind::practice
