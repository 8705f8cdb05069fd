// The sign-in form, and the sign-in that the battle screen makes without it.
#pragma once

#include <string>

#include "battle_server/screens/messages_canvas.h"
#include "engine/ui/input_field.h"

namespace craterwind::battle_server {

class SignInMenu : public Behaviour {
 public:
  void AutoSignIn(const std::string& username, const std::string& myBid);
  void SetSignInLocked(bool locked) { signInButton->SetInteractable(!locked); }

 private:
  void OnCreate() override;
  void OnClick_SignIn();
  void Settle(bool signedIn);

  Bound<ui::InputField> usernameText{this, "usernameText"};
  Bound<ui::InputField> characterIdText{this, "characterIdText"};
  Bound<ui::Button> signInButton{this, "signInButton"};
  Bound<MessagesCanvas> messages{this, "messagesCanvas"};
};

}  // namespace craterwind::battle_server
