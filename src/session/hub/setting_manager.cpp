#include "session/hub/setting_manager.h"

#include <algorithm>
#include <array>
#include <utility>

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
  // A switch is kept as it is tapped: it takes hold at once, and a window closed by its frame
  // with the panel open, which no button of the panel sees, loses nothing.
  for (const auto& [id, key] : toggles) {
    SettingPanel->Part<ui::Toggle>(id).changed.Connect(this, [this, key](bool on) {
      auto& settings = Service<Settings>();
      StoreSwitch(settings, key, on);
      settings.Save();
    });
  }
  auto& link = Service<NetworkClient>();
  link.On("SuccessName", this, &SettingManager::Success);
  link.On("ErrorName", this, &SettingManager::Error);
}

void SettingManager::OpenSetting() {
  SettingPanel->Show();
  for (const auto& [id, key] : toggles) {
    SettingPanel->Part<ui::Toggle>(id).SetSilently(IsSwitchedOn(Service<Settings>(), key));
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
  // A link that dropped lost what it carried, answers and all.
  const int link = Service<NetworkClient>().Connections();
  if (std::exchange(renamingOn, link) != link) renaming = 0;
  ++renaming;
  BlockPanel->Ask("ChangeName", CharMandata{.cname = CharName->GetText()});
}

// A rename given up on may be answered once the player has asked for another name: its answer
// leaves that one its wait, and its panel, and a refusal of it says nothing of the name asked
// since.
bool SettingManager::LastRename() {
  renaming = std::max(renaming - 1, 0);
  return renaming == 0;
}

void SettingManager::Success(const net::Json& data) {
  const std::string name = data.Text("NewName");
  Service<UserAccountManager>().CharName = name;
  if (LastRename()) {
    BlockPanel->Release();
    CloseName();
  }

  const auto& hub = Service<MenuHub>();
  hub.Menu().userInfo->ShowName(name);
  if (!hub.ownAvatar) return;
  avatar::CharManager& own = *hub.ownAvatar;
  own.CharName = name;
  own.Plate()->SetNames(name, own.GuildName, own.PosName);
}

void SettingManager::Error(const net::Json& data) {
  const std::string error = data.Text("Error");
  if (!LastRename()) return;
  BlockPanel->Release();
  ErrorText->SetText(error);
}

}  // namespace craterwind::session
