// Who is logged in, and where the backend's account cluster and game servers are.
#pragma once

#include <string>
#include <vector>

#include "net/record.h"

namespace craterwind::session {

// One game server of the server choice.
struct ServerInfo {
  std::string serverName;
  std::string ip;        // the host of the socket link
  std::string scluster;  // the host of its data web requests
  std::string port;      // and their port
  CRATERWIND_KEYS(serverName, ip, scluster, port);
};

// A service. `TempId`, `TokenId` and `hillOut` are secrets: never log or show them.
struct UserAccountHash {
  // The last session ended by a log-in elsewhere; the title screen says so once.
  bool DoubleLog = false;
  // The backend no longer knows the last session (its password was changed, say); the title
  // screen says so once.
  bool SessionEnded = false;
  // The link to the backend gave up while signed in; the title screen says so once.
  bool LinkLost = false;

  std::string LogClusterIP;
  std::string LogClusterPort;
  std::vector<ServerInfo> Server;
  int ServerID = 0;
  std::string ServerUrl;
  std::string WebClient;  // this program's id at the identity provider
  std::string hillOut;    // the shared password of data web requests

  std::string TempId;  // names this log-in to the backend
  std::string Email;
  std::string TokenId;  // from the identity provider, as is UserId
  std::string UserId;
  bool isConfirm = false;  // the e-mail address is confirmed
  bool drequest = false;   // a deletion of the account is pending

  void ForgetIdentity() { TempId = Email = TokenId = UserId = {}; }
};

}  // namespace craterwind::session
