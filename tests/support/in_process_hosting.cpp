/*
 * Starts each battle server as one more runtime of the journey and hands the caller an object
 * whose destruction removes that runtime again. The list kept here does not own the servers:
 * entries that are gone or have ended are passed over. Crash ends the runtime while the caller
 * still holds its object, which from then on reports that it is not running.
 */
#include "tests/support/in_process_hosting.h"

#include <utility>

#include "app/server.h"
#include "tests/support/journey.h"

namespace craterwind::test {

class InProcessHosting::Server final : public practice::HostedServer, public Tracked {
 public:
  Server(Journey& journey, TestRuntime& runtime) : runtime(&runtime), journey(journey) {}
  ~Server() override { End(); }

  bool Running() override { return runtime != nullptr && !runtime->Quitting(); }
  void End() {
    // The pointer is cleared before the runtime goes, so a second End, as when the destructor
    // follows a Crash, does nothing.
    if (runtime != nullptr) journey.Remove(*std::exchange(runtime, nullptr));
  }

  TestRuntime* runtime;

 private:
  Journey& journey;
};

std::unique_ptr<practice::HostedServer> InProcessHosting::Start(const practice::Launch& launch) {
  if (starting) starting(launch);
  TestRuntime& runtime = journey.AddRuntime(Role::Server);
  app::InstallServer(runtime, {.backend = launch.backend,
                               .listenPort = launch.port,
                               .processId = launch.processId,
                               .registrationPassword = launch.registrationPassword,
                               .maintenancePassword = launch.maintenancePassword});
  auto server = std::make_unique<Server>(journey, runtime);
  servers.emplace_back(*server);
  return server;
}

std::vector<TestRuntime*> InProcessHosting::Servers() const {
  std::vector<TestRuntime*> running;
  for (const Ref<Server>& server : servers) {
    if (server && server->runtime != nullptr) running.push_back(server->runtime);
  }
  return running;
}

void InProcessHosting::Crash(const Runtime& runtime) {
  for (const Ref<Server>& server : servers) {
    if (server && server->runtime == &runtime) server->End();
  }
}

}  // namespace craterwind::test
