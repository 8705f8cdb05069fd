// The arena lobby: its modes, which the backend opens and closes, and its reward tiers.
#pragma once

#include <map>

#include "rooms/lobby/room_lobby.h"

namespace craterwind::rooms {

class GameMenu : public RoomLobby {
 public:
  GameMenu() : RoomLobby(RoomType::Arena, arenaEvents) {}

  // The town's shop, over the lobby; the shop closes itself.
  void OpenShop();
  // Asks to be sent to the guild's city.
  void CheckJoinCity();
  // From now until the scene ends, asks the backend at intervals whether the battle has begun.
  void onCheckGame();

 private:
  void OnCreate() override;
  void OnRoomOpened() override;
  void OnFirstState(const net::Json& room) override;

  void OpenArenaMode();
  void OpenModes() override { OpenArenaMode(); }
  void OpenMenuRoom(int mode);
  void CreateRoomDirectly(int mode);
  void UpdateArenaMode(const net::Json& switches);
  Routine CheckGameStart();
  bool InTutorial() const;

  Bound<Object> listHand{this, "listHand"};
  Bound<Object> roomHand{this, "roomHand"};
  Ref<Object> cardHand;
  RoutineHandle CheckArenaGame;
  std::map<int, Ref<Object>> ModeMenu;  // the cards
};

// For a button that asks for a room and leaves its name and mode to the backend. <ArenaManager/>
class ArenaManager : public Behaviour {
 public:
  void OnCreateRoom();
};

}  // namespace craterwind::rooms
