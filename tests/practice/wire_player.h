// The practice backend on an in-memory network, and players that speak its wire by hand, so that
// a test can send what no honest client would.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/memory_network.h"
#include "net/socket_client.h"
#include "practice/backend.h"
#include "tests/support/test_runtime.h"

namespace craterwind::practice {

struct WireRig : Tracked {
  // With BackendOptions::auditWorld a change that no request reached fails the test: it would be
  // lost on disk.
  explicit WireRig(BackendOptions options = {});

  // A data web request with the shared password; the reply's body as JSON.
  net::Json Ask(std::string_view path, net::Form form);
  void Run(float seconds = 0.1f) { runtime.Run(seconds); }
  // Moves the backend's date on without running the frames between.
  void Skip(std::chrono::seconds time) { backend->options.startTime += time; }

  std::shared_ptr<net::MemoryNetwork> network = std::make_shared<net::MemoryNetwork>();
  test::TestRuntime runtime{Role::Server};
  Ref<Backend> backend;
};

class WirePlayer : public Tracked {
 public:
  // A new account with one new character, signed in and in the town.
  WirePlayer(WireRig& rig, std::string_view name);

  void Emit(std::string_view event, const net::Json& data = {}) { link.Emit(event, data); }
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
  WireRig& rig;
  net::SocketClient link;
  std::vector<std::string> heard;
  std::map<std::string, net::Json, std::less<>> last;
};

}  // namespace craterwind::practice
