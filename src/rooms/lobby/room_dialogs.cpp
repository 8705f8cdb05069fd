/*
 * Runs the two forms on the way into a room. Each is reset when opened and reports through a
 * signal, leaving the request to whoever listens. Neither hides itself on confirmation; only its
 * cancel button does that here.
 */
#include "rooms/lobby/room_dialogs.h"

#include <array>

namespace craterwind::rooms {
namespace {

constexpr std::array DefaultText{"Lets Get On",  "Best of The Best", "Supreme Fighter",
                                 "Lets Go Guys", "Elite Fighter",    "Rock N Roll"};

}  // namespace

void CreateRoomDialog::OnCreate() {
  isPass->changed.Connect(this, &CreateRoomDialog::ToggleValueChanged);
  CancelRoomBtn->clicked.Connect(this, &CreateRoomDialog::CancelRoom);
  ConfirmRoomBtn->clicked.Connect(this, [this] { confirmed.Emit(); });
}

void CreateRoomDialog::ToggleValueChanged(bool on) {
  PassUI->Show(on);
  if (on) roompassword->Focus();
}

void CreateRoomDialog::ConfirmCreateRoom() {
  // A fresh random name each time, with the password switched off and emptied, so nothing carries
  // over from the last room.
  troomName->SetText(GetRuntime().Rng().Pick(DefaultText));
  isPass->Set(false);
  roompassword->SetText("");
  Show();
  // The name offered is one of a few: a player who types one of their own replaces it whole.
  troomName->Focus();
  troomName->SelectAll();
}

RoomData CreateRoomDialog::Request(int mode) const {
  const std::string& password = roompassword->GetText();
  // A private room takes both the toggle and some text: switched on with an empty field, hadpass
  // is still 0.
  return {.roomname = troomName->GetText(),
          .roompass = password,
          .hadpass = isPass->IsOn() && !password.empty() ? 1 : 0,
          .arenaModez = mode};
}

void PasswordDialog::OnCreate() {
  cancelPass->clicked.Connect(this, &PasswordDialog::onCancelPassword);
  okPass->clicked.Connect(this, &PasswordDialog::onOkPassword);
}

void PasswordDialog::onOkPassword() {
  submitted.Emit({.roomid = roomId, .password = roomPassword->GetText(), .passwordIn = "1"});
}

void PasswordDialog::Open(std::string id) {
  // Kept for onOkPassword, which sends it back with the password.
  roomId = std::move(id);
  RoomIDPassword->SetText("Room ID: " + roomId);
  roomPassword->SetText("");
  Show();
  roomPassword->Focus();
}

}  // namespace craterwind::rooms
