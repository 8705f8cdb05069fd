// The hosting service of a journey: each battle server is one more runtime on its network.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "practice/battle/hosting.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {

class Journey;

class InProcessHosting final : public practice::Hosting {
 public:
  explicit InProcessHosting(Journey& journey) : journey(journey) {}

  std::unique_ptr<practice::HostedServer> Start(const practice::Launch& launch) override;

  // Those that run now, oldest first.
  std::vector<TestRuntime*> Servers() const;
  // As if its process had been killed.
  void Crash(const Runtime& server);

  // Called as each server is started, before it listens: as another program may, it can take the
  // port first.
  std::function<void(const practice::Launch&)> starting;

 private:
  class Server;

  Journey& journey;
  std::vector<Ref<Server>> servers;
};

}  // namespace craterwind::test
