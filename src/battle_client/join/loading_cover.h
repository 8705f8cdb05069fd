// What covers the battlefield until the referee lifts it, and the briefing that follows in a war.
#pragma once

#include "battle_client/screen_part.h"
#include "engine/ui/button.h"

namespace craterwind::battle_client {

class LoadingCover final : public ScreenPart {
 public:
  void ShowReadyPanel() { ReadyObj->Show(); }
  void ShowReadyTimer(int seconds) { ReadyTxt->SetText(std::to_string(seconds)); }
  void ShowConnected() {
    waitTxt->Hide();
    DebugTxt->Show();
  }
  // The referee covers the field again once the battle is over, before it lets the players go.
  void bLoadingScreen();
  void HideLoadingScreen();

 private:
  void OnCreate() override;
  void ShowMilitary();
  void CloseMilitary();

  Bound<Object> LoadingScreen{this, "LoadingScreen"};
  Bound<ui::Text> coverTitle{this, "coverTitle"};
  Bound<Object> lessons{this, "lessons"};
  Bound<Object> spoilsTxt{this, "spoilsTxt"};
  Bound<Object> ReadyObj{this, "ReadyObj"};
  Bound<ui::Text> ReadyTxt{this, "ReadyTxt"};
  Bound<Object> waitTxt{this, "waitTxt"};
  Bound<Object> DebugTxt{this, "DebugTxt"};
  Bound<Object> MiliAdvisor{this, "MiliAdvisor"};
  Bound<ui::Text> MiliTxt{this, "MiliTxt"};
  Bound<Object> MiliOri{this, "MiliOri"};
  Bound<ui::Button> closeMilitaryBtn{this, "closeMilitaryBtn"};
};

}  // namespace craterwind::battle_client
