// What covers the battlefield until the referee lifts it, and the briefing that follows in a war.
#pragma once

#include "battle_client/screen_part.h"
#include "engine/ui/button.h"

namespace craterwind::battle_client {

class LoadingCover final : public ScreenPart {
 public:
  void ShowReadyPanel() { ReadyObj->Show(); }
  void ShowReadyTimer(int seconds) { ReadyTxt->SetText(std::to_string(seconds)); }
  void ShowConnected() { DebugTxt->Show(); }
  void bLoadingScreen();
  void HideLoadingScreen();

 private:
  void OnCreate() override;
  void ShowMilitary();
  void CloseMilitary();

  Bound<Object> LoadingScreen{this, "LoadingScreen"};
  Bound<Object> ReadyObj{this, "ReadyObj"};
  Bound<ui::Text> ReadyTxt{this, "ReadyTxt"};
  Bound<Object> DebugTxt{this, "DebugTxt"};
  Bound<Object> MiliAdvisor{this, "MiliAdvisor"};
  Bound<ui::Text> MiliTxt{this, "MiliTxt"};
  Bound<Object> MiliOri{this, "MiliOri"};
  Bound<ui::Button> closeMilitaryBtn{this, "closeMilitaryBtn"};
};

}  // namespace craterwind::battle_client
