/*
 * Runs each battle server as a child process on this machine, started from a launch order and
 * owned by the handle that the caller gets.
 */
#include "practice/battle/hosting.h"

#include <fmt/core.h>

#include "battle_server/server_config.h"

namespace craterwind::practice {
namespace {

class ServerProcess final : public HostedServer {
 public:
  explicit ServerProcess(const Command& command) : process(command) {}
  bool Running() override { return !process.ExitCode(); }

 private:
  ChildProcess process;
};

class ProcessHosting final : public Hosting {
 public:
  std::unique_ptr<HostedServer> Start(const Launch& launch) override {
    return std::make_unique<ServerProcess>(ServerCommand(launch));
  }
};

}  // namespace

// The passwords travel in the environment because a command line can be read in the system's
// process list. The loopback address means that only programs on the same machine can connect.
Command ServerCommand(const Launch& launch) {
  return {
      .program = "craterwind-server",
      .arguments = {"--backend", launch.backend, "--listen",
                    fmt::format("127.0.0.1:{}", launch.port), "--process-id", launch.processId},
      .environment = {{battle_server::registrationPasswordVariable, launch.registrationPassword},
                      {battle_server::maintenancePasswordVariable, launch.maintenancePassword}}};
}

std::shared_ptr<Hosting> MakeProcessHosting() { return std::make_shared<ProcessHosting>(); }

}  // namespace craterwind::practice
