// The practice field of the socket fighters, played by one client against the practice backend,
// which records what the fighter sends.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "socket_modes/fighter/player_manager.h"
#include "socket_modes/fighter/player_manager_ro.h"
#include "socket_modes/stage/socket_stage.h"
#include "tests/support/journey.h"

namespace craterwind::test {

class Stage : public Tracked {
 public:
  // One of the scenes SocketStage, SocketStageCity, SocketStageScene, SocketStageRO and
  // SocketStageRT.
  explicit Stage(std::string_view scene);

  // What the backend has heard of each event, oldest first.
  const std::vector<net::Json>& Heard(const std::string& event) { return heard[event]; }
  const net::Json& Last(const std::string& event);
  void Listen(const std::string& event);

  socket_modes::SocketStage& Field() const;
  socket_modes::PlayerManager& Fighter() const;
  socket_modes::PlayerManagerRO& Simple() const;
  Object& Own() const { return Field().Own(); }
  // Holds a control for that long, lets go, and gives what it sent the time to arrive.
  void HoldFor(std::string_view control, float seconds);

  Journey game;
  Client& ada;

 private:
  std::map<std::string, std::vector<net::Json>> heard;
};

}  // namespace craterwind::test
