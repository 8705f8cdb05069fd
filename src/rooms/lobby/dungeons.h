// The dungeon lobby, which leads a newcomer straight into the tutorial's room.
#pragma once

#include "rooms/lobby/room_lobby.h"

namespace craterwind::rooms {

class Dungeons : public RoomLobby {
 public:
  Dungeons() : RoomLobby(RoomType::Dungeon, dungeonEvents) {}

 private:
  void OnCreate() override;
  void OnRoomOpened() override;
  void OnBackInTown() override;

  void OpenMenuAdventure();
  void OpenModes() override { OpenMenuAdventure(); }
  void OpenMenuRoom(int dungeon);
  bool InTutorial() const;

  // Lies over the other cards while the tutorial dungeon is the only one on offer.
  Bound<ui::Widget> firstLesson{this, "firstLesson"};
  Bound<Object> tHand{this, "roomHand"};
};

}  // namespace craterwind::rooms
