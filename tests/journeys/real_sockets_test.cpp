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

TEST(RealSockets, AGuestGoesFromTheTitleThroughAnArenaBattleAndBackToTown) {
  const TempFolder folder;
  practice::ChildProcess backend(
      {.program = "craterwind-practice", .arguments = {"--folder", folder.Path()}});
  const practice::Invitation invitation = WaitForBackend(backend, folder.Path());

  TestRuntime client(Role::Client, 1, GameAssets(), [&](Runtime& fresh) {
    fresh.Provide<session::IdentityProvider, session::PracticeProvider>(
        invitation.guestToken, "player1", common::SecureToken(32));
  });
  net::Install(client, net::MakeTcpNetwork(), net::MakeCurlClient());
  app::InstallClient(client, {.configUrl = invitation.configUrl,
                              .configPassword = invitation.configPassword,
                              .webPassword = invitation.webPassword,
                              .socketPort = invitation.port});
  client.GetWorld().Load("StartUp");

  // Like the client's own loop, it catches up after a slow frame.
  auto due = std::chrono::steady_clock::now();
  Driver guest(client, [&] {
    std::this_thread::sleep_until(due += 16667us);
    client.Step();
  });
  const auto tap = [&](std::string_view target) {
    guest.WaitFor(target, patience);
    guest.Tap(target);
  };

  for (const char* button : {"Start", "Play as Guest", "Enter", "nameField"}) tap(button);
  guest.Type("nameField", "Adaline");
  for (const char* button : {"Create", "welcomeBtn", "openArena", "Arena Duel", "StartFight"}) {
    tap(button);
  }
  guest.WaitForText("Round ", patience);

  // Walking off the edge is the shortest way to an outcome, and failing that the bot wins.
  guest.KeyDown("Left");
  guest.WaitUntil(
      [&] {
        if (client.Frame() % 90 == 0) guest.PressKey("W");
        return client.GetWorld().ActiveScene().Name() != "MapRT";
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

  TestRuntime client(Role::Client, 1, GameAssets(), [&](Runtime& fresh) {
    fresh.Provide<session::IdentityProvider, session::PracticeProvider>(
        invitation.guestToken, "player1", common::SecureToken(32));
  });
  net::Install(client, net::MakeTcpNetwork(), net::MakeCurlClient());
  app::InstallClient(client, {.configUrl = invitation.configUrl,
                              .configPassword = invitation.configPassword,
                              .webPassword = invitation.webPassword,
                              .socketPort = invitation.port});
  client.GetWorld().Load("StartUp");
  auto due = std::chrono::steady_clock::now();
  Driver guest(client, [&] {
    std::this_thread::sleep_until(due += 16667us);
    client.Step();
  });
  const auto tap = [&](std::string_view target) {
    guest.WaitFor(target, patience);
    guest.Tap(target);
  };
  for (const char* button : {"Start", "Play as Guest", "Enter", "nameField"}) tap(button);
  guest.Type("nameField", "Adaline");
  tap("Create");
  guest.WaitFor("welcomeBtn", patience);

  ::kill(backend->Id(), SIGKILL);
  while (!backend->ExitCode()) std::this_thread::sleep_for(5ms);
  backend.emplace(command);

  // The guest is signed in again by itself; the server is chosen by hand, as at every start.
  tap("Enter");
  guest.WaitFor("welcomeBtn", patience);
  EXPECT_EQ(guest.TextOf("NameChar"), "Adaline");
}

}  // namespace
}  // namespace craterwind::test
