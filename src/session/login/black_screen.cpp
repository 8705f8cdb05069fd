#include "session/login/black_screen.h"

#include "engine/device/audio.h"
#include "engine/device/device.h"
#include "net/web_request.h"
#include "session/deployment.h"
#include "session/login/auto_login.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"

namespace craterwind::session {

struct ServerConfigs {
  std::string Cluster, Version, Port, Download, Login, Time, Maintenance, Demo, DemoText, WebClient;
  std::vector<ServerInfo> Server;
  CRATERWIND_KEYS(Cluster, Version, Port, Download, Login, Time, Maintenance, Demo, DemoText,
                  WebClient, Server);
};

void BlackScreen::OnCreate() {
  Service<Device>().KeepAwake(true);
  Service<Audio>().PlayMusic("music/title");
  versionText->SetText(fmt::format("Version {}", Version));
  doubleLogBtn->clicked.Connect(this, &BlackScreen::CloseDoubleLog);
  updateBtn->clicked.Connect(this, &BlackScreen::UpdateNow);
}

void BlackScreen::OnStart() {
  recalling = Start(logIn->RecallPassword());
  auto& session = Service<UserAccountHash>();
  const bool ended = std::exchange(session.SessionEnded, false);
  const bool lost = std::exchange(session.LinkLost, false);
  if (std::exchange(session.DoubleLog, false)) {
    DoubleLogPanel->Show();
  } else if (ended || lost) {
    doubleLogText->SetText(ended ? "Your session has ended. Please log in again."
                                 : "The connection to the server was lost.");
    DoubleLogPanel->Show();
  } else {
    Start(GetDataServer());
  }
}

void BlackScreen::CloseDoubleLog() {
  DoubleLogPanel->Hide();
  Start(GetDataServer());
}

void BlackScreen::UpdateNow() {
  if (!Service<Device>().OpenLink(UpdateLink)) Log().Warn("The download link is no web address");
  GetRuntime().Quit();
}

Routine BlackScreen::GetDataServer() {
  CheckingPanel->Show();
  for (;;) {
    TextChecking->SetText("Checking Server");
    co_await Seconds(1);
    net::WebRequest request(GetRuntime(), ServerDataUrl());
    co_await request.Wait();
    if (request.HasReply()) {
      const auto configs = request.Reply<ServerConfigs>();
      if (PassesGates(configs)) co_await Accept(configs);
      co_return;
    }
    TextChecking->SetText("Failed Connection");
    co_await Seconds(2);
    TextChecking->SetText("Retry Checking");
    co_await Seconds(1);
  }
}

std::string BlackScreen::ServerDataUrl() const {
  const auto& deployment = Service<Deployment>();
  const char joint = deployment.configUrl.find('?') == std::string::npos ? '?' : '&';
  return deployment.configUrl + joint + net::EncodeForm({{"Password", deployment.configPassword}});
}

bool BlackScreen::PassesGates(const ServerConfigs& configs) {
  if (configs.Version != Version) {
    UpdateLink = configs.Download;
    UpdatePanel->Show();
  } else if (configs.Maintenance != "0") {
    maintenanceTxt->SetText(configs.Time);
    maintenance->Show();
  } else {
    return true;
  }
  CheckingPanel->Hide();
  return false;
}

Routine BlackScreen::Accept(ServerConfigs configs) {
  auto& account = Service<UserAccountHash>();
  account.LogClusterIP = configs.Cluster;
  account.LogClusterPort = configs.Port;
  account.Server = configs.Server;
  account.WebClient = configs.WebClient;
  auto& session = Service<UserAccountManager>();
  session.isDemo = configs.Demo;
  session.DemoText = configs.DemoText;

  co_await Seconds(0.5f);
  CheckingPanel->Hide();
  startBtn->Show();
  LogInAutomatically();
}

Routine BlackScreen::LogInAsRemembered() {
  // Without a secret service only the name is remembered. Start then asks for the password: the
  // provider's button would lead to another account.
  title->firstPanel = TitlePanels::Panel::LogIn;
  while (recalling.Running()) co_await NextFrame();
  const bool startedByHand = !startBtn->Shown();
  if (startedByHand || !logIn->Remembers()) co_return;
  title->Login();
  logIn->LogInAccount();
}

void BlackScreen::LogInAutomatically() {
  const bool autoEnter = Service<Deployment>().autoEnter;
  switch (autoEnter ? AutoLogin::Provider : StoredAutoLogin(GetRuntime())) {
    case AutoLogin::None:
      break;
    case AutoLogin::Password:
      Start(LogInAsRemembered());
      break;
    case AutoLogin::Provider:
      title->Gmail();
      signinSampleScript->OnSignIn();
      break;
    case AutoLogin::ProviderSignOut:
      StoreAutoLogin(GetRuntime(), AutoLogin::None);
      signinSampleScript->LogOut();
      break;
    case AutoLogin::ProviderToken:
      title->Gmail();
      signinSampleScript->RepeatLogIn();
      break;
  }
}

}  // namespace craterwind::session
