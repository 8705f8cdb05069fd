// What covers the battlefield until the referee lifts it, and the briefing that follows in a war.
#pragma once

#include "battle_client/screen_part.h"
#include "battle_server/screens/messages_canvas.h"
#include "engine/ui/button.h"

namespace craterwind::battle_client {

class LoadingCover final : public ScreenPart {
 public:
  // In a battle with a ready countdown, the word that the connection stands comes with the
  // countdown's first number: alone beside the hourglass it read as a wait that was over, and the
  // panel shown at once held the number left from the room's wait.
  void AwaitCountdown() { countdownDue = true; }
  void ShowReadyPanel();
  void ShowReadyTimer(int seconds);
  void ShowConnected();
  // The referee covers the field again once the battle is over, before it lets the players go.
  void bLoadingScreen();
  void HideLoadingScreen();
  // At the war's end the orders are out of date, and the dialog would hide the word of why it ended
  // and the cease fire; one who was still joining is not given them when the cover lifts.
  void DismissMilitary() {
    warOver = true;
    MiliAdvisor->Hide();
  }

 private:
  void OnCreate() override;
  void OnFrame() override;
  void ShowMilitary();
  void CloseMilitary();
  // Of the lobby, which a battle uses for its two message lines; null where there are none.
  Ref<battle_server::MessagesCanvas> LobbyLines();

  Bound<Object> LoadingScreen{this, "LoadingScreen"};
  Bound<ui::Text> coverTitle{this, "coverTitle"};
  Bound<Object> lessons{this, "lessons"};
  Bound<Object> spoilsTxt{this, "spoilsTxt"};
  Bound<Object> ReadyObj{this, "ReadyObj"};
  Bound<ui::Text> ReadyTxt{this, "ReadyTxt"};
  Bound<Object> waitPill{this, "waitPill"};
  Bound<Object> waitTxt{this, "waitTxt"};
  Bound<Object> DebugTxt{this, "DebugTxt"};
  Bound<Object> MiliAdvisor{this, "MiliAdvisor"};
  Bound<ui::Text> MiliTxt{this, "MiliTxt"};
  Bound<Object> MiliOri{this, "MiliOri"};
  Bound<ui::Button> closeMilitaryBtn{this, "closeMilitaryBtn"};
  Ref<battle_server::MessagesCanvas> lobbyLines;
  bool linesSought = false;  // since the last scene came
  bool countdownDue = false;
  bool warOver = false;
  bool panelDue = false;
};

}  // namespace craterwind::battle_client
