// A container that is shown while the game's state is "Lobby".
#pragma once

#include <string_view>

#include "engine/core/signal.h"
#include "engine/scene/behaviour.h"

namespace craterwind::common {

// A service: the link's game-state event, which carries the text of the key "state". The backend
// has no event that raises it yet.
struct GameStateEvents {
  Signal<std::string_view> OnGameStateChange;
};

class GameLobby : public Behaviour {
 public:
  void OnGameStateChange(std::string_view state) { gameLobbyContainer->Show(state == "Lobby"); }
  void OnGameCountry() { gameLobbyContainer->Hide(); }

 private:
  void OnStart() override {
    Service<GameStateEvents>().OnGameStateChange.Connect(this, &GameLobby::OnGameStateChange);
    gameLobbyContainer->Hide();
  }

  Bound<Object> gameLobbyContainer{this, "gameLobbyContainer"};
};

}  // namespace craterwind::common
