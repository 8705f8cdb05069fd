// The form with which a player makes a room of their own.
#pragma once

#include <string_view>

#include "battle_server/lobby_client.h"
#include "battle_server/screens/messages_canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"

namespace craterwind::battle_server {

class CreateRoomMenu : public Behaviour {
 public:
  // Does nothing while an earlier request waits for its answer.
  void Auto_CreateRoom(RoomDetails wanted);
  // 0 for a text that is no number.
  static int ConvertPlayerCount(std::string_view countText);

 private:
  void OnCreate() override;
  void ShowStatus(const RoomStatus& status);
  void OnClick_Create();

  Bound<ui::Button> createRoomButton{this, "createRoomButton"};
  Bound<ui::InputField> nameText{this, "nameText"};
  Bound<ui::InputField> passwordText{this, "passwordText"};
  Bound<ui::Toggle> lockOnStart{this, "lockOnStart"};
  Bound<ui::Dropdown> playerCount{this, "playerCount"};
  Bound<MessagesCanvas> messages{this, "messagesCanvas"};
  bool awaitingCreateResponse = false;
};

}  // namespace craterwind::battle_server
