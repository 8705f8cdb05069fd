// The title screen: asks whether the client may go on, then logs in by itself where it can.
#pragma once

#include <string>

#include "session/login/password_forms.h"
#include "session/login/provider_sign_in.h"

namespace craterwind::session {

struct ServerConfigs;

class BlackScreen : public Behaviour {
 private:
  void OnCreate() override;
  void OnStart() override;
  void CloseDoubleLog();
  void UpdateNow();

  Routine GetDataServer();
  std::string ServerDataUrl() const;
  // Otherwise it shows why not.
  bool PassesGates(const ServerConfigs& configs);
  Routine Accept(ServerConfigs configs);
  Routine LogInAsRemembered();
  void LogInAutomatically();

  Bound<TitlePanels> title{this, "title"};
  Bound<LogInForm> logIn{this, "logInPanel"};
  Bound<ProviderSignIn> signinSampleScript{this, "providerPanel"};
  Bound<Object> startBtn{this, "startBtn"};
  Bound<Object> CheckingPanel{this, "checkingText"};
  Bound<ui::Text> TextChecking{this, "checkingText"};
  Bound<Object> UpdatePanel{this, "updatePanel"};
  Bound<ui::Button> updateBtn{this, "updateBtn"};
  Bound<Object> maintenance{this, "maintenancePanel"};
  Bound<ui::Text> maintenanceTxt{this, "maintenanceText"};
  Bound<Object> DoubleLogPanel{this, "doubleLogPanel"};
  Bound<ui::Text> doubleLogText{this, "doubleLogText"};
  Bound<ui::Button> doubleLogBtn{this, "doubleLogBtn"};
  Bound<ui::Text> versionText{this, "versionText"};
  std::string UpdateLink;
  RoutineHandle recalling;
};

}  // namespace craterwind::session
