#include "rooms/loot/level_up_manager.h"

#include "avatar/icons.h"
#include "engine/core/text.h"
#include "engine/device/audio.h"
#include "session/network_client.h"

namespace craterwind::rooms {

void LevelUpManager::OnCreate() {
  ContinueBtn->clicked.Connect(this, &LevelUpManager::ClosePanel);
  Service<session::NetworkClient>().On("OpenLevelUp", this, &LevelUpManager::LoadStart);
}

void LevelUpManager::LoadStart(const net::Json& reward) {
  goldTxt->SetText(Grouped(reward.Int("Gold")));
  ticketTxt->SetText(Grouped(reward.Int("Ticket")));
  levelTxt->SetText(std::to_string(reward.Int("LevelReward")));
  ShieldImg->SetPicture(avatar::LevelShieldIcon(reward.Int("CurrentLevel")));
  LevelUpPanel->Show();
  Service<Audio>().Play("rooms/level_up");
}

}  // namespace craterwind::rooms
