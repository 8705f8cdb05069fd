// The room that the player waits in: its members, and the buttons that start it.
#pragma once

#include <string>
#include <vector>

#include "battle_server/lobby_client.h"
#include "battle_server/screens/messages_canvas.h"
#include "engine/ui/button.h"

namespace craterwind::battle_server {

// <CurrentRoomMenu memberEntry="battle_server/ready_member_entry"/>
class CurrentRoomMenu : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void ProcessRoomStatus(const RoomStatus& status);
  void UpdateRoom(const std::vector<RoomDetails>& rooms);
  void CreateMemberEntries(const RoomDetails& room);
  void UpdateStartButton();
  void OnClick_StartGame();
  void StartGameForce();
  void KickMember(const Member& member);

  Bound<ui::Button> startButton{this, "startButton"};
  Bound<ui::Button> forceStartButton{this, "forceStartButton"};
  Bound<ui::Widget> membersContent{this, "membersContent"};
  Bound<MessagesCanvas> messages{this, "messagesCanvas"};
  std::string memberEntryTemplate;
  // The battle server answers neither a refused start nor a refused kick, so each wait ends by
  // itself.
  RoutineHandle awaitingStartResponse;
  RoutineHandle awaitingKickResponse;
};

}  // namespace craterwind::battle_server
