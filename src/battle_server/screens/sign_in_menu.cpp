/*
 * Signs the player in by name and character id, from the form or directly through AutoSignIn. The
 * button is locked while a request is open; success, failure and a reset all end in Settle, which
 * unlocks it.
 */
#include "battle_server/screens/sign_in_menu.h"

#include "battle_server/lobby_client.h"
#include "engine/core/text.h"

namespace craterwind::battle_server {

void SignInMenu::OnCreate() {
  signInButton->clicked.Connect(this, &SignInMenu::OnClick_SignIn);
  auto& lobby = Service<LobbyClient>();
  lobby.reset.Connect(this, [this] { Settle(false); });
  lobby.signedIn.Connect(this, [this](const std::string&) { Settle(true); });
  lobby.signInFailed.Connect(this, [this](const std::string&) { Settle(false); });
}

void SignInMenu::AutoSignIn(const std::string& username, const std::string& myBid) {
  // Locked before the request, so that even an immediate answer has the last word on the button.
  SetSignInLocked(true);
  Service<LobbyClient>().SignIn(username, myBid);
}

void SignInMenu::OnClick_SignIn() {
  std::string username = usernameText->GetText();
  if (const Refusal refusal = SanitizeUsername(username)) return messages->ShowMistake(*refusal);
  AutoSignIn(username, std::string(Trim(characterIdText->GetText())));
}

void SignInMenu::Settle(bool signedIn) {
  Show(!signedIn);
  SetSignInLocked(false);
}

}  // namespace craterwind::battle_server
