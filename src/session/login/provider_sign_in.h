// The title screen's log-in through the identity provider.
#pragma once

#include "engine/ui/button.h"
#include "session/identity_provider.h"
#include "session/login/title_panels.h"

namespace craterwind::session {

class ProviderSignIn : public Behaviour {
 public:
  void OnSignIn();
  void OnSignInSilently();
  void OnDisconnect();
  // With the identity of this run's last sign-in, and without the provider.
  void RepeatLogIn();
  void LogOut();

 private:
  void OnCreate() override;
  void ActivateButtons(bool toggle) { LogBtn->SetInteractable(toggle); }
  void AddStatusText(std::string_view text) { title->Say(text); }
  void AskProvider(bool silent);
  void OnAuthenticationFinished(const ProviderResult& result);
  Routine LogInAccountIn(ProviderIdentity identity);
  void GiveUpKeptIdentity();

  Bound<TitlePanels> title{this, "title"};
  Bound<ui::Button> LogBtn{this, "providerBtn"};
};

}  // namespace craterwind::session
