#include "session/login/provider_sign_in.h"

#include "session/login/auto_login.h"
#include "session/user_account_hash.h"
#include "session/web_requests.h"

namespace craterwind::session {

void ProviderSignIn::OnCreate() {
  LogBtn->SetLabel(Service<IdentityProvider>().Caption());
  LogBtn->clicked.Connect(this, &ProviderSignIn::OnSignIn);
}

void ProviderSignIn::OnSignIn() {
  ActivateButtons(false);
  AddStatusText("Connecting");
  AskProvider(/*silent=*/false);
}

void ProviderSignIn::OnSignInSilently() {
  AddStatusText("Calling SignIn Silently");
  AskProvider(/*silent=*/true);
}

void ProviderSignIn::OnDisconnect() {
  AddStatusText("Calling Disconnect");
  Service<IdentityProvider>().Disconnect();
}

void ProviderSignIn::RepeatLogIn() {
  ActivateButtons(false);
  const auto& account = Service<UserAccountHash>();
  Start(LogInAccountIn({account.TokenId, account.UserId, account.Email}));
}

void ProviderSignIn::LogOut() {
  ActivateButtons(true);
  Service<IdentityProvider>().SignOut();
}

void ProviderSignIn::AskProvider(bool silent) {
  Service<IdentityProvider>().SignIn({Service<UserAccountHash>().WebClient, silent},
                                     [self = Ref(*this)](const ProviderResult& result) {
                                       if (self) self->OnAuthenticationFinished(result);
                                     });
}

void ProviderSignIn::OnAuthenticationFinished(const ProviderResult& result) {
  if (result.kind == ProviderResult::Kind::SignedIn) {
    Start(LogInAccountIn(result.identity));
    return;
  }
  ActivateButtons(true);
  AddStatusText(result.kind == ProviderResult::Kind::Cancelled ? "Canceled" : "Google Error!");
}

Routine ProviderSignIn::LogInAccountIn(ProviderIdentity identity) {
  AddStatusText("Verifying Data...");
  net::WebRequest request = AccountRequest(GetRuntime(), "/google/login",
                                           {{"rToken", identity.token},
                                            {"rUserId", identity.userId},
                                            WebPassword(GetRuntime()),
                                            {"rEmail", identity.email}});
  co_await request.Wait();
  // Another way in has let the player in meanwhile: this answer would take its place.
  if (title->Leaving()) co_return;
  if (!request.HasReply()) {
    AddStatusText(noConnection);
  } else if (const auto reply = request.Reply<LoginResponse>(); reply.Admits()) {
    auto& account = Service<UserAccountHash>();
    account.TokenId = identity.token;
    account.UserId = identity.userId;
    StoreAutoLogin(GetRuntime(), AutoLogin::Provider);
    title->Admit(reply);
    co_return;
  } else {
    AddStatusText(reply.Refusal());
  }
  co_await Seconds(noticeSeconds);
  ActivateButtons(true);
  if (request.HasReply()) GiveUpKeptIdentity();
}

void ProviderSignIn::GiveUpKeptIdentity() {
  if (StoredAutoLogin(GetRuntime()) != AutoLogin::ProviderToken) return;
  Service<UserAccountHash>().ForgetIdentity();
  StoreAutoLogin(GetRuntime(), AutoLogin::None);
  LogOut();
}

}  // namespace craterwind::session
