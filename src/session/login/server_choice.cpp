/*
 * Offers the servers of UserAccountHash and starts the link to the chosen one. StartUp swaps the
 * Enter button for the connecting sign. OnFrame swaps them back, with a message, once the link has
 * stopped running without having got as far as signing in.
 */
#include "session/login/server_choice.h"

#include "engine/device/settings.h"
#include "session/deployment.h"
#include "session/login/account_replies.h"
#include "session/network_client.h"
#include "session/user_account_hash.h"

namespace craterwind::session {

void ServerChoice::OnCreate() {
  std::vector<std::string> names;
  for (const ServerInfo& server : Service<UserAccountHash>().Server) {
    names.push_back(server.serverName);
  }
  // Taken before names is moved from in the next line. With three servers it is 2, with none -1.
  const int last = static_cast<int>(names.size()) - 1;
  m_Dropdown->SetOptions(std::move(names));
  const auto& settings = Service<Settings>();
  m_Dropdown->Set(settings.GetInt("isServerId") == 1 ? settings.GetInt("ServerId") : last);
  EnterBtn->clicked.Connect(this, &ServerChoice::StartUp);
  // Read and cleared in one step, so that a later visit to this scene waits for the button.
  if (std::exchange(Service<Deployment>().autoEnter, false)) StartUp();
}

void ServerChoice::OnFrame() {
  const auto& link = Service<NetworkClient>();
  if (EnterBtn->Shown() || link.Running() || link.AlreadyConnected()) return;
  EnterBtn->Show();
  connecting->Hide();
  problemText->SetText(std::string(noConnection));
}

void ServerChoice::StartUp() {
  if (m_Dropdown->Options().empty()) return;
  EnterBtn->Hide();
  connecting->Show();
  problemText->SetText({});
  Service<NetworkClient>().StartUp(m_Dropdown->Value());
}

}  // namespace craterwind::session
