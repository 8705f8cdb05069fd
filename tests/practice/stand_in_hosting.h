// A hosting service that starts nothing: its servers run until the test says otherwise and never
// call back, so that whoever is sent to a battle stays in it and a test can speak for the server.
#pragma once

#include <memory>
#include <vector>

#include "practice/battle/hosting.h"

namespace craterwind::practice {

class StandInHosting final : public Hosting {
 public:
  std::unique_ptr<HostedServer> Start(const Launch& launch) override {
    launches.push_back(launch);
    return std::make_unique<Server>();
  }

  std::vector<Launch> launches;

 private:
  struct Server final : HostedServer {
    bool Running() override { return true; }
  };
};

}  // namespace craterwind::practice
