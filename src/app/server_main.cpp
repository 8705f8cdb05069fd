// craterwind-server: runs one battle at a time, on the backend's orders.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "app/real_time.h"
#include "app/server.h"
#include "battle_server/control/control_link.h"
#include "common/command_line.h"
#include "common/secrets.h"
#include "engine/core/files.h"
#include "engine/core/text.h"
#include "engine/module.h"
#include "engine/scene/assets.h"
#include "net/http.h"
#include "net/module.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::app {
namespace {

constexpr const char* program = "craterwind-server";
constexpr int highestPort = 65535;

std::string RequiredPassword(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') Fail("the environment variable {} is not set", variable);
  return value;
}

void SetListenAddress(battle_server::ServerConfig& config, const std::string& address) {
  const std::size_t colon = address.rfind(':');
  const int port = ParseInt(address.substr(colon + 1)).value_or(-1);
  if (colon == std::string::npos || colon == 0 || port < 0 || port > highestPort) {
    common::RefuseOption("--listen needs HOST:PORT, not \"{}\"", address);
  }
  config.listenHost = address.substr(0, colon);
  config.listenPort = port;
}

int Serve(battle_server::ServerConfig config) {
  Runtime runtime({.role = Role::Server,
                   .framesPerSecond = net::NetworkManager::ticksPerSecond,
                   .seed = common::SecureRandomBits(),
                   .assets = std::make_shared<Assets>(DataFolder("assets")),
                   .log = ConsoleSink(program)});
  InstallEngine(runtime);
  net::Install(runtime, net::MakeTcpNetwork());
  InstallServer(runtime, std::move(config));

  auto& server = runtime.Service<net::ServerManager>();
  // Its frames are its ticks. Those between two writes to the clients are run back to back, so
  // each wake finds the caches warm for all but the first; nothing of the earlier ones is seen
  // before the write.
  RunInRealTime(
      runtime, [&] { return server.Connections().empty(); },
      [&] { return server.TicksUntilSend(); });
  server.Stop();
  runtime.Service<battle_server::ControlLink>().socket.Close();
  return runtime.Service<battle_server::ServerConfig>().portFailed ? EXIT_FAILURE : EXIT_SUCCESS;
}

int Main(int argc, const char* const* argv) {
  battle_server::ServerConfig config;
  std::string listen = fmt::format("{}:{}", config.listenHost, config.listenPort);
  common::CommandLine line(
      program,
      fmt::format("The battle server of Craterwind. It takes its passwords from {} and {}.",
                  battle_server::registrationPasswordVariable,
                  battle_server::maintenancePasswordVariable));
  line.Option("--backend", config.backend, "Address of the backend service: ws://HOST:PORT");
  line.Option("--listen", listen, "Where players connect: HOST:PORT");
  line.Option("--process-id", config.processId, "The hosting service's id for this process");
  if (const auto exitCode = line.Parse(argc, argv)) return *exitCode;

  try {
    // Checked as the link will read it: an address without a host or with a port past 65535
    // would be tried again and again for ever.
    const std::optional<net::Url> backend = net::Url::Parse(config.backend);
    if (!backend || backend->scheme != "ws") {
      common::RefuseOption("--backend needs ws://HOST:PORT, not \"{}\"", config.backend);
    }
    SetListenAddress(config, listen);
  } catch (const common::WrongOption& wrong) {
    return line.Refuse(wrong);
  }
  config.registrationPassword = RequiredPassword(battle_server::registrationPasswordVariable);
  config.maintenancePassword = RequiredPassword(battle_server::maintenancePasswordVariable);
  return Serve(std::move(config));
}

}  // namespace
}  // namespace craterwind::app

int main(int argc, char** argv) {
  try {
    return craterwind::app::Main(argc, argv);
  } catch (const std::exception& failure) {
    fmt::print(stderr, "{}: {}\n", craterwind::app::program, failure.what());
    return EXIT_FAILURE;
  }
}
