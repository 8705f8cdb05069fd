// The dialogs on the way into a room: naming a new one, and the password of a private one.
#pragma once

#include "engine/ui/input_field.h"
#include "rooms/lobby/lobby_events.h"

namespace craterwind::rooms {

class CreateRoomDialog : public Behaviour {
 public:
  Signal<> confirmed;

  void ConfirmCreateRoom();
  // From whatever its fields hold, open or not.
  RoomData Request(int mode) const;

 private:
  void OnCreate() override;
  void ToggleValueChanged(bool on);
  void CancelRoom() { Hide(); }

  Bound<ui::InputField> troomName{this, "troomName"};
  Bound<ui::InputField> roompassword{this, "roompassword"};
  Bound<ui::Toggle> isPass{this, "isPass"};
  Bound<Object> PassUI{this, "PassUI"};
  Bound<ui::Button> CancelRoomBtn{this, "CancelRoomBtn"};
  Bound<ui::Button> ConfirmRoomBtn{this, "ConfirmRoomBtn"};
};

class PasswordDialog : public Behaviour {
 public:
  // It stays open until an answer closes it.
  Signal<const RoomIdentiy&> submitted;

  void Open(std::string id);

 private:
  void OnCreate() override;
  void onOkPassword();
  void onCancelPassword() { Hide(); }

  Bound<ui::Text> RoomIDPassword{this, "RoomIDPassword"};
  Bound<ui::InputField> roomPassword{this, "roomPassword"};
  Bound<ui::Button> okPass{this, "okPass"};
  Bound<ui::Button> cancelPass{this, "cancelPass"};
  std::string roomId;
};

}  // namespace craterwind::rooms
