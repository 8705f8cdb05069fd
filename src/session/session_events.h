// The backend's events that keep the session's state and move the client between scenes.
#pragma once

#include <string_view>

#include "engine/scene/runtime.h"
#include "net/json.h"

namespace craterwind::session {

class NetworkClient;
class SceneFlow;
struct UserAccountManager;

// A service that only listens.
class SessionEvents : public Tracked {
 public:
  explicit SessionEvents(Runtime& runtime);

 private:
  void ListenForGuild();
  void ListenForScenes();
  void ListenForEndings();
  void TakeSessionReply(const net::Json& data);
  void UpdateInfo(const net::Json& data);
  void LeaveFor(std::string_view scene);
  void LeaveForBattle(std::string_view loader);

  Runtime& runtime;
  NetworkClient& link;
  SceneFlow& flow;
  UserAccountManager& session;
  // The connection on which the backend last let this client in; 0 for none.
  int letIn = 0;
};

}  // namespace craterwind::session
