#include "session/hub/setting_manager.h"

#include <array>

#include "avatar/name_plate.h"
#include "session/character_name.h"
#include "session/hub/menu_hub.h"
#include "session/hub/player_switches.h"
#include "session/network_client.h"
#include "session/scene_flow.h"
#include "session/user_account_manager.h"

namespace craterwind::session {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> toggles{{
    {"ToggleGuild", switches::guildInvites},
    {"ToggleNotGuild", switches::otherInvites},
    {"ToggleVibrate", switches::vibration},
    {"ToggleTrumphet", switches::trumpetBanners},
}};

}  // namespace

void SettingManager::OnCreate() {
  Service<MenuHub>().Menu().Offer(HubButton::Setting, this, SettingPanel,
                                  [this] { OpenSetting(); });
  for (const auto& [id, action] : {std::pair{"closeSettingBtn", &SettingManager::CloseSetting},
                                   {"quitBtn", &SettingManager::QuitGame},
                                   {"logOutBtn", &SettingManager::LogOut},
                                   {"openNameBtn", &SettingManager::OpenName},
                                   {"closeNameBtn", &SettingManager::CloseName},
                                   {"changeNameBtn", &SettingManager::ChangeName}}) {
    GetObject().Part<ui::Button>(id).clicked.Connect(this, action);
  }
  auto& link = Service<NetworkClient>();
  link.On("SuccessName", this, &SettingManager::Success);
  link.On("ErrorName", this, &SettingManager::Error);
}

void SettingManager::OpenSetting() {
  SettingPanel->Show();
  for (const auto& [id, key] : toggles) {
    SettingPanel->Part<ui::Toggle>(id).Set(IsSwitchedOn(Service<Settings>(), key));
  }
}

void SettingManager::CloseSetting() {
  SettingPanel->Hide();
  StoreSwitches();
}

void SettingManager::StoreSwitches() const {
  auto& settings = Service<Settings>();
  for (const auto& [id, key] : toggles) {
    StoreSwitch(settings, key, SettingPanel->Part<ui::Toggle>(id).IsOn());
  }
  settings.Save();
}

void SettingManager::QuitGame() {
  StoreSwitches();
  GetRuntime().Quit();
}

void SettingManager::LogOut() {
  StoreSwitches();
  Service<NetworkClient>().DisconnectLine();
  Service<SceneFlow>().LogOut();
}

void SettingManager::OpenName() {
  CharName->SetText("");
  ConfirmName->SetText("");
  ErrorText->SetText("");
  ChangeNamePanel->Show();
  CharName->Focus();
}

void SettingManager::ChangeName() {
  const bool confirmed = ConfirmName->GetText() == "CONFIRM";
  ErrorText->SetText(
      std::string(confirmed ? NameProblem(CharName->GetText()) : "Pls Enter: CONFIRM"));
  if (!ErrorText->GetText().empty()) return;
  BlockPanel->Ask("ChangeName", CharMandata{.cname = CharName->GetText()});
}

void SettingManager::Success(const net::Json& data) {
  const std::string name = data.Text("NewName");
  Service<UserAccountManager>().CharName = name;
  BlockPanel->Release();
  CloseName();

  const auto& hub = Service<MenuHub>();
  hub.Menu().userInfo->ShowName(name);
  if (!hub.ownAvatar) return;
  avatar::CharManager& own = *hub.ownAvatar;
  own.CharName = name;
  own.Plate()->SetNames(name, own.GuildName, own.PosName);
}

void SettingManager::Error(const net::Json& data) {
  BlockPanel->Release();
  ErrorText->SetText(data.Text("Error"));
}

}  // namespace craterwind::session
