// craterwind-practice: the stand-in backend, and with --play the one command that starts the game.
#include <cstdlib>
#include <thread>

#include "app/real_time.h"
#include "common/command_line.h"
#include "engine/core/files.h"
#include "engine/scene/assets.h"
#include "net/module.h"
#include "practice/battle/quick_battle.h"
#include "practice/launcher.h"
#include "practice/socket_modes/practice_field.h"

namespace craterwind::app {
namespace {

using namespace std::chrono_literals;
using practice::Invitation;
using practice::LaunchedClient;

constexpr int unset = -1;

struct PracticeOptions {
  bool play = false;
  int battleMode = unset;
  int battleMap = unset;
  int field = unset;
  std::string profileStem = "player";
  std::string folder = StateFolder() + "/practice";
  std::vector<std::string> clientArguments;
  practice::BackendOptions backend;
};

void Declare(common::CommandLine& line, PracticeOptions& options) {
  line.Flag("--play", options.play,
            "Open a client too, and end with the last client. Run it again for a second player");
  line.Flag("--fresh", options.backend.fresh, "Set the saved world aside and start a new one");
  line.Flag("--veteran", options.backend.veterans,
            "Give each account a second character, of level 40, to try the late game with");
  line.Option("--battle", options.battleMode,
              "Go straight into a battle, in a world that is thrown away: 1 arena, 2 adventure, "
              "3 land war, 4 caravan",
              1, 4);
  line.Option("--map", options.battleMap, "The map of that battle", 0, 10);
  line.Option("--field", options.field,
              "Go straight onto the socket fighters' practice field: 1 turn battle, 2 city, "
              "3 real-time scene, 4 and 5 their simple fighters",
              1, 5);
  line.Folder("--folder", options.folder, "Where the world is kept");
  line.Option("--port", options.backend.port, "Loopback port; 0 takes a free one", 0, 65535);
  line.Option("client-options", options.clientArguments, "After --, options for the client");
}

// A quick battle shares neither world nor settings with the real game, so both can run at once.
void KeepBattleApart(PracticeOptions& options) {
  if (options.battleMode == unset) {
    if (options.battleMap != unset) common::RefuseOption("--map needs --battle");
    if (options.field == unset) return;
  } else if (options.field != unset) {
    common::RefuseOption("--field and --battle go one at a time");
  } else if (options.battleMap != unset) {
    const auto [first, last] = practice::QuickBattle::MapsOf(options.battleMode);
    if (options.battleMap < first || options.battleMap > last) {
      common::RefuseOption("--map of --battle {} is {} to {}", options.battleMode, first, last);
    }
  }
  const char* apart = options.field == unset ? "battle" : "field";
  options.folder += fmt::format("/{}", apart);
  options.profileStem = apart;
  options.clientArguments.emplace_back("--enter");
}

// A home folder that cannot be written leaves the default one unusable: the player needs to hear
// of the other.
practice::FileLock LockFolder(const std::string& folder) {
  try {
    return practice::FileLock(folder + "/backend.lock");
  } catch (const std::exception& failure) {
    Fail("cannot keep a world in {} ({}); choose another folder with --folder", folder,
         failure.what());
  }
}

// Opens a client for the backend that another process is running.
int Join(const PracticeOptions& options) {
  if (!options.play || options.backend.fresh || options.backend.veterans) {
    Fail("a practice backend is already running in {}; join it with --play alone", options.folder);
  }
  // The other may have only just started.
  std::optional<Invitation> invitation;
  for (auto waited = 0ms; !(invitation = Invitation::Read(options.folder)); waited += 50ms) {
    if (waited >= 5s) Fail("the practice backend in {} left no invitation", options.folder);
    std::this_thread::sleep_for(50ms);
  }
  LaunchedClient client(options.folder, *invitation, options.clientArguments, options.profileStem);
  while (!client.ExitCode()) std::this_thread::sleep_for(100ms);
  return *client.ExitCode();
}

int Host(PracticeOptions options, LogSink log) {
  const std::string& folder = options.folder;
  Invitation::TakeUpLeftOpen(folder, options.backend);
  Invitation::Withdraw(folder);
  const bool quickBattle = options.battleMode != unset || options.field != unset;
  if (!quickBattle) options.backend.worldFile = folder + "/world.db";
  options.backend.machineDate = [] {
    return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
  };
  options.backend.startTime = options.backend.machineDate();

  // The assets give the turn battle its map's ground, where the backend seats the fighters.
  Runtime runtime({.role = Role::Server,
                   .framesPerSecond = 30,
                   .seed = common::SecureRandomBits(),
                   .assets = std::make_shared<Assets>(DataFolder("assets")),
                   .log = std::move(log)});
  net::Install(runtime, net::MakeTcpNetwork());
  practice::Backend& backend = practice::Install(runtime, options.backend);
  if (options.field != unset) {
    runtime.Provide<practice::PracticeField>(backend, options.field, options.profileStem + "1");
  } else if (quickBattle) {
    const auto map = options.battleMap == unset ? std::nullopt : std::optional(options.battleMap);
    runtime.Provide<practice::QuickBattle>(backend, options.battleMode, map,
                                           options.profileStem + "1");
  }
  const Invitation invitation = Invitation::To(backend);

  // The own client takes its seat before the invitation lets anyone else in.
  int exitCode = EXIT_SUCCESS;
  std::optional<LaunchedClient> client;
  if (options.play) {
    client.emplace(folder, invitation, options.clientArguments, options.profileStem);
    runtime.Every(Phase::Send, &backend, [&] {
      if (client && client->ExitCode()) {
        exitCode = *client->ExitCode();
        client.reset();
      }
      if (!client && !LaunchedClient::AnyRunning(folder)) runtime.Quit();
    });
  }
  // Once the invitation is out, whoever reads it may ask the backend to end: from here on a SIGTERM
  // or SIGINT ends it in order, not in the middle of its first frame.
  runtime.Service<net::Network>().AskedToEnd();
  invitation.Post(folder);
  runtime.Log().Info("Listening on port {}; each further --play opens another player's window",
                     invitation.port);
  RunInRealTime(runtime);
  // Windows that another --play opened may outlive this run, as when it is stopped by a signal:
  // the next run takes up this one's invitation for them.
  client.reset();
  if (!LaunchedClient::AnyRunning(folder)) Invitation::Withdraw(folder);
  return exitCode;
}

}  // namespace
}  // namespace craterwind::app

int main(int argc, char** argv) {
  using namespace craterwind;
  const LogSink log = ConsoleSink("practice");
  common::CommandLine line("craterwind-practice",
                           "A stand-in for the backend and hosting services, on this machine.");
  try {
    // Its default folder needs a home, and without one the failure is told like any other.
    app::PracticeOptions options;
    app::Declare(line, options);
    if (const auto exitCode = line.Parse(argc, argv)) return *exitCode;

    // Without a client of its own they would be dropped without a word, as a mistyped --play is.
    if (!options.play && !options.clientArguments.empty()) {
      common::RefuseOption("\"{}\" is for a client, which only --play opens",
                           options.clientArguments.front());
    }
    app::KeepBattleApart(options);
    const practice::FileLock hosting = app::LockFolder(options.folder);
    return hosting.Held() ? app::Host(options, log) : app::Join(options);
  } catch (const common::WrongOption& wrong) {
    return line.Refuse(wrong);
  } catch (const std::exception& failure) {
    Logger(log).Error("{}", failure.what());
    return EXIT_FAILURE;
  }
}
