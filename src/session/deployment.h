// What differs from one installation of the client to the next.
#pragma once

#include <string>

namespace craterwind::session {

// A service. The passwords have no built-in value, and are never logged.
struct Deployment {
  std::string configUrl;  // of the server-configuration page, without its query
  std::string configPassword;
  std::string webPassword;
  int socketPort = 52300;
  // Signs in with the identity provider and enters a server without waiting for a tap, once.
  bool autoEnter = false;

  // A button whose link is empty is hidden.
  std::string supportLink;
  std::string socialLink;
  std::string videoLink;
  std::string communityLink;
};

}  // namespace craterwind::session
