// The whole game in one test: the practice backend, its battle servers and any number of clients,
// on an in-memory network (or real loopback sockets) and one stepped clock.
//
//   Journey game;
//   Client& ada = game.NewPlayer("Adaline");
//   ada.Character().wallet.coin = 50;   // the backend's record
//   ada.Tap("shopBtn");                 // every wait of a Client moves the whole game on
//   ada.WaitForText("Insufficient Funds!");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/secrets.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "net/memory_network.h"
#include "practice/backend.h"
#include "tests/net/transports.h"
#include "tests/support/driver.h"
#include "tests/support/in_process_hosting.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {

class Journey;

// What a player's machine keeps from one run of the client to the next.
struct Machine {
  struct Browser : Device {
    std::vector<std::string> opened;
    void Browse(const std::string& address) override { opened.push_back(address); }
  };

  std::shared_ptr<Settings> settings = std::make_shared<Settings>();
  std::shared_ptr<CredentialStore> credentials = std::make_shared<CredentialStore>();
  std::shared_ptr<Browser> device = std::make_shared<Browser>();
  std::string guestName;  // empty for a machine without an identity provider
  std::string guestSecret = common::SecureToken(32);
};

class Client : public Driver {
 public:
  Client(Journey& journey, TestRuntime& runtime, Machine machine);

  const Machine machine;

  TestRuntime& GetRuntime() const { return client; }
  template <class T>
  T& Service() const {
    return client.Service<T>();
  }
  const std::string& SceneName() const { return client.GetWorld().ActiveScene().Name(); }
  // Until it is the active scene and has started.
  void WaitForScene(std::string_view scene, float seconds = 30);
  // Until its own avatar stands in the town or a camp, and the hub can be used.
  void WaitForTown(float seconds = 30);
  // Taps `ask` while the link holds every answer back: `control` is blocked while the screen
  // waits, and free again once its lock has given up. The link then goes on.
  void TapUnanswered(std::string_view ask, std::string_view control);

  // The backend's side of this client; both throw unless it has signed in with a character.
  practice::Character& Character() const;
  practice::Player& Player() const;

 private:
  Journey& journey;
  TestRuntime& client;
};

class Journey {
 public:
  // Of every account that NewPlayer makes; its e-mail address is EmailOf its name.
  static constexpr std::string_view password = "correct horse";
  static std::string EmailOf(std::string_view name);

  // `connect` gives each runtime another network than the one in memory. Battle servers are then
  // started by BackendOptions::hosting.
  explicit Journey(practice::BackendOptions options = {},
                   std::function<void(Runtime&)> connect = {});
  // Over Transport::Tcp every runtime shares one set of real loopback sockets and one real web
  // client, battle servers included, and what is on the wire arrives before the next frame.
  explicit Journey(net::Transport transport, practice::BackendOptions options = {});
  ~Journey();

  const std::shared_ptr<net::MemoryNetwork> network = std::make_shared<net::MemoryNetwork>();
  // The battle servers that the backend has started.
  const std::shared_ptr<InProcessHosting> hosting = std::make_shared<InProcessHosting>(*this);

  // A client whose title screen has just opened.
  Client& StartClient(Machine machine = {});
  // A new character standing in the town, its tutorial done and today's sign-in prize taken.
  // `prepare` may change it before its client sees it.
  Client& NewPlayer(std::string name,
                    const std::function<void(practice::Character&)>& prepare = {});
  // A client that signs in again as a player made before, as a restarted backend has it from its
  // world. It does not wait for the town, which a world damaged on disk may never show.
  Client& ReturnPlayer(const practice::Account& account);
  // As if its window were closed. Its machine can start another.
  Machine Quit(Client& client);

  practice::Backend& Backend() const { return BackendRuntime().Service<practice::Backend>(); }
  TestRuntime& BackendRuntime() const;
  // The world survives only in BackendOptions::worldFile.
  void StopBackend();
  void StartBackend();

  // One more program on the network and the clock, such as a battle server.
  TestRuntime& AddRuntime(Role role, const std::function<void(Runtime&)>& prepare = {});
  // Not from inside its own frame.
  void Remove(const Runtime& runtime);

  // As a backend process stopped and then let go on: while stalled it takes no frames, so nothing
  // that a client asks, on the link or by a web request, is answered until then.
  void StallBackend(bool stalled) { backendStalled = stalled; }

  // A sixtieth of a second for everyone.
  void Step();
  void Wait(float seconds);
  // For benchmarks: how a runtime's frame is run, and whether the clients made from now on lay
  // their screens out again where nothing has changed, to check it, as a TestRuntime does.
  std::function<void(Runtime&)> stepRuntime = &Runtime::Step;
  bool checkLayouts = true;
  // Whether a backend started from now on finds fault with each change to its world that no
  // request reached.
  bool auditWorld = true;

 private:
  void Open();
  Client& AddClient(Machine machine);

  practice::BackendOptions options;
  std::function<void(Runtime&)> connect;
  std::shared_ptr<net::Network> sockets;               // null on the in-memory network
  std::vector<std::unique_ptr<TestRuntime>> runtimes;  // null where one was removed
  std::vector<std::unique_ptr<Client>> clients;
  TestRuntime* backendRuntime = nullptr;
  bool backendStalled = false;
  int ticks = 0;
};

}  // namespace craterwind::test
