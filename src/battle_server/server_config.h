// How one battle server is deployed. A service of its runtime.
#pragma once

#include <string>

namespace craterwind::battle_server {

// The environment variables that carry the two passwords.
inline constexpr const char* registrationPasswordVariable = "CRATERWIND_REGISTRATION_PASSWORD";
inline constexpr const char* maintenancePasswordVariable = "CRATERWIND_MAINTENANCE_PASSWORD";

// Where clients look for a server that registered as a local one.
inline constexpr int localPort = 7777;
// Sent as `host` by a server that the hosting service started.
inline constexpr const char* hostedMarker = "hosted";

struct ServerConfig {
  std::string backend;  // "ws://host:port", with or without the path of the socket events
  std::string listenHost = "127.0.0.1";
  int listenPort = localPort;  // 0 takes a free one, whose number is then stored here
  bool portFailed = false;     // set when the port could not be had, which ends the program
  // The hosting service's name for this process; empty for a local server.
  std::string processId;
  std::string serverId;
  int ctype = 2;

  // Never log these.
  std::string registrationPassword;  // proves this server to the backend
  std::string maintenancePassword;   // proves the backend's recycle and end orders
};

}  // namespace craterwind::battle_server
