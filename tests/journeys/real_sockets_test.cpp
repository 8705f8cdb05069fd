// The main loop in real time, against the real craterwind-practice and craterwind-server on real
// sockets. The client is the real one but for its window, so that it can be tapped.
#include <chrono>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

#include "app/client.h"
#include "common/secrets.h"
#include "net/curl/curl_client.h"
#include "net/module.h"
#include "practice/file_lock.h"
#include "practice/launcher.h"
#include "session/identity_provider.h"
#include "tests/support/driver.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {
namespace {

using namespace std::chrono_literals;

// Never spent on a sound machine; it only keeps a broken run from hanging.
constexpr float patience = 240;

practice::Invitation WaitForBackend(practice::ChildProcess& backend, const std::string& folder) {
  while (!backend.ExitCode()) {
    if (const auto invitation = practice::Invitation::Read(folder)) return *invitation;
    std::this_thread::sleep_for(50ms);
  }
  Fail("the practice backend ended with {}", *backend.ExitCode());
}

// The real client but for its window, on the backend of that invitation, stepped in real time:
// like the client's own loop, it catches up after a slow frame.
class RealClient {
 public:
  explicit RealClient(const practice::Invitation& invitation)
      : runtime(Role::Client, 1, GameAssets(), [&](Runtime& fresh) {
          fresh.Provide<session::IdentityProvider, session::PracticeProvider>(
              invitation.guestToken, "player1", common::SecureToken(32));
        }) {
    net::Install(runtime, net::MakeTcpNetwork(), net::MakeCurlClient());
    app::InstallClient(runtime, {.configUrl = invitation.configUrl,
                                 .configPassword = invitation.configPassword,
                                 .webPassword = invitation.webPassword,
                                 .socketPort = invitation.port});
    runtime.GetWorld().Load("StartUp");
  }

  void Tap(std::string_view target) {
    player.WaitFor(target, patience);
    player.Tap(target);
  }
  // From the title as a guest, to the creation of a fighter of that name.
  void Create(std::string_view name) {
    for (const char* button : {"Start", "Play as Guest", "Enter", "nameField"}) Tap(button);
    player.Type("nameField", name);
    Tap("Create");
  }

  TestRuntime runtime;
  std::chrono::steady_clock::time_point due = std::chrono::steady_clock::now();
  Driver player{runtime, [this] {
                  std::this_thread::sleep_until(due += 16667us);
                  runtime.Step();
                }};
};

TEST(RealSockets, AGuestGoesFromTheTitleThroughAnArenaBattleAndBackToTown) {
  const TempFolder folder;
  practice::ChildProcess backend(
      {.program = "craterwind-practice", .arguments = {"--folder", folder.Path()}});
  RealClient client(WaitForBackend(backend, folder.Path()));
  Driver& guest = client.player;

  client.Create("Adaline");
  for (const char* button : {"welcomeBtn", "openArena", "Arena Duel", "StartFight"}) {
    client.Tap(button);
  }
  guest.WaitForText("Round ", patience);

  // Walking off the edge is the shortest way to an outcome, and failing that the bot wins.
  guest.KeyDown("Left");
  guest.WaitUntil(
      [&] {
        if (client.runtime.Frame() % 90 == 0) guest.PressKey("W");
        return client.runtime.GetWorld().ActiveScene().Name() != "MapRT";
      },
      3 * patience);
  guest.KeyUp("Left");

  guest.WaitForText("Back to town", patience);
  EXPECT_NE(guest.TextOf("Goldtxt"), "0");
  guest.WaitFor("welcomeBtn", patience);
}

// The backend of a window that another --play opened is killed and started again: the window,
// which knows only the first run's port and secrets, gets in again from its title.
TEST(RealSockets, AWindowLeftOpenGetsInAgainOnceItsBackendIsBack) {
  const TempFolder folder;
  const practice::Command command{.program = "craterwind-practice",
                                  .arguments = {"--folder", folder.Path()}};
  std::optional<practice::ChildProcess> backend(command);
  const practice::Invitation invitation = WaitForBackend(*backend, folder.Path());
  // As the launcher of an open window does.
  const practice::FileLock seat(folder.Path("player1.lock"));
  RealClient client(invitation);
  Driver& guest = client.player;
  client.Create("Adaline");
  guest.WaitFor("welcomeBtn", patience);

  ::kill(backend->Id(), SIGKILL);
  while (!backend->ExitCode()) std::this_thread::sleep_for(5ms);
  backend.emplace(command);

  // Whether the link gave up or came back to a backend that knows it no more, the title says that
  // it was lost. The guest is then signed in again by itself; the server is chosen by hand, as at
  // every start.
  guest.WaitForText("The connection to the server was lost.", patience);
  client.Tap("doubleLogBtn");
  client.Tap("Enter");
  guest.WaitFor("welcomeBtn", patience);
  EXPECT_EQ(guest.TextOf("NameChar"), "Adaline");
}

}  // namespace
}  // namespace craterwind::test
