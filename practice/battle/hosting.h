// The hosting service: whatever starts a battle server when the backend needs one.
#pragma once

#include <memory>
#include <string>

#include "practice/child_process.h"

namespace craterwind::practice {

struct Launch {
  std::string backend;  // "ws://host:port"
  std::string processId;
  int port = 0;  // on the loopback address
  std::string registrationPassword;
  std::string maintenancePassword;
};

// The server ends when this goes.
class HostedServer {
 public:
  virtual ~HostedServer() = default;
  virtual bool Running() = 0;
};

class Hosting {
 public:
  virtual ~Hosting() = default;
  // Throws when no server can be started.
  virtual std::unique_ptr<HostedServer> Start(const Launch& launch) = 0;
};

Command ServerCommand(const Launch& launch);
// Runs the craterwind-server that lies beside this program.
std::shared_ptr<Hosting> MakeProcessHosting();

}  // namespace craterwind::practice
