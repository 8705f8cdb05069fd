/*
 * Fills the level-up popup from an "OpenLevelUp" message, shows it with a sound, and hides it
 * again when the player continues.
 */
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

// All four are read before anything is shown.
void LevelUpManager::LoadStart(const net::Json& reward) {
  const int gold = reward.Int("Gold");
  const int ticket = reward.Int("Ticket");
  const int levelReward = reward.Int("LevelReward");
  const int currentLevel = reward.Int("CurrentLevel");
  goldTxt->SetText(Grouped(gold));
  ticketTxt->SetText(Grouped(ticket));
  levelTxt->SetText(std::to_string(levelReward));
  ShieldImg->SetPicture(avatar::LevelShieldIcon(currentLevel));
  // Shown only after the texts and the shield are filled, so the panel does not open on the
  // figures of an earlier level.
  LevelUpPanel->Show();
  Service<Audio>().Play("rooms/level_up");
}

}  // namespace craterwind::rooms
