// How the client moves between scenes: through a loader, or back to the title through "Empty".
#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/runtime.h"
#include "net/web_request.h"

namespace craterwind::session {

// A service.
class SceneFlow {
 public:
  explicit SceneFlow(Runtime& runtime) : runtime(runtime) {}

  // Opens `loader`, which goes on to `scene`. Both may come from the backend: with a name that is
  // not in the client's scene table it logs, stays, and returns false.
  bool GoTo(std::string_view scene, std::string_view loader = "Loader");
  // The same for a loader that needs no target.
  bool Open(std::string_view loader);

  // Forgets the identity and the remembered password, and returns to the title.
  void LogOut();
  // Ends the session but keeps what lets the title screen log in again by itself.
  void ReturnToTitle() { Open("Empty"); }

 private:
  bool Knows(std::string_view scene) const;
  // Logs it; always false.
  bool Refuse(std::string_view scene) const;

  Runtime& runtime;
  // The last log-out's word to the backend, kept until it has gone.
  std::optional<net::WebRequest> farewell;
};

}  // namespace craterwind::session
