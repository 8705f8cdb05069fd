/*
 * Sends the backend a "signIn" event with the account's TempId when the behaviour starts; the
 * email in the payload is left empty.
 */
#include "session/menu_manager.h"

#include "session/network_client.h"
#include "session/user_account_hash.h"

namespace craterwind::session {
namespace {

struct SignInData {
  std::string tempIdentity;
  std::string email;
  CRATERWIND_KEYS(tempIdentity, email);
};

}  // namespace

void MenuManager::OnSignIn() const {
  Service<NetworkClient>().Emit("signIn",
                                SignInData{.tempIdentity = Service<UserAccountHash>().TempId});
}

}  // namespace craterwind::session
