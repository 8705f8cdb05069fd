// The list of rooms that can be joined, its password panel, and the battle screen's direct join.
#pragma once

#include <string>
#include <vector>

#include "battle_server/lobby_client.h"
#include "battle_server/screens/messages_canvas.h"
#include "engine/ui/input_field.h"

namespace craterwind::battle_server {

// A row of the list.
class RoomEntry : public Behaviour {
 public:
  // Also called on an existing row when its room changes. The row keeps its own copy, so `shown`
  // need not outlive the call.
  void Initialize(const RoomDetails& shown);
  // Follows later calls of Initialize, as it refers to the row's copy.
  const RoomDetails& Room() const { return room; }

 private:
  Bound<Object> passwordedImage{this, "passwordedImage"};
  Bound<ui::Text> roomNameText{this, "roomNameText"};
  Bound<ui::Text> playerCountText{this, "playerCountText"};
  RoomDetails room;
};

class JoinRoomMenu : public Behaviour {
 public:
  // Sends the request at once, without the panel, its empty-password check or its wait.
  void Auto_JoinPassword(const std::string& roomName, const std::string& password);

 private:
  void OnCreate() override;
  void Reset();
  void ShowStatus(const RoomStatus& status);
  void UpdateRooms(const std::vector<RoomDetails>& rooms);
  void UpdateRow(const RoomDetails& room);
  void JoinRoom(const RoomDetails& room);
  void OnClick_JoinPassword();

  Bound<ui::Widget> roomsContent{this, "roomsContent"};
  Bound<Object> noRoomsText{this, "noRoomsText"};
  Bound<Object> passwordCanvas{this, "passwordCanvas"};
  Bound<ui::InputField> passwordText{this, "joinPasswordText"};
  Bound<ui::Button> joinButton{this, "joinPasswordButton"};
  Bound<ui::Button> cancelButton{this, "cancelPasswordButton"};
  Bound<MessagesCanvas> messages{this, "messagesCanvas"};
  // Matches the rows in roomsContent: a row enters and leaves both together, and Reset clears
  // both. Whether it is empty decides if noRoomsText shows.
  std::vector<Ref<RoomEntry>> roomEntries;
  std::string cachedRoomName;  // where the password panel leads
  // Holds back only the panel's button, until a reset or a room status other than Start.
  bool awaitingPasswordResponse = false;
};

}  // namespace craterwind::battle_server
