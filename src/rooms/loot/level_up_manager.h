// The popup that celebrates a new level, and shows what it has paid.
#pragma once

#include "engine/ui/button.h"
#include "net/json.h"

namespace craterwind::rooms {

class LevelUpManager : public Behaviour {
 private:
  void OnCreate() override;
  void LoadStart(const net::Json& reward);
  void ClosePanel() { LevelUpPanel->Hide(); }

  Bound<Object> LevelUpPanel{this, "LevelUpPanel"};
  Bound<ui::Button> ContinueBtn{this, "ContinueBtn"};
  Bound<ui::Image> ShieldImg{this, "ShieldImg"};
  Bound<ui::Text> goldTxt{this, "goldTxt"};
  Bound<ui::Text> ticketTxt{this, "ticketTxt"};
  Bound<ui::Text> levelTxt{this, "levelTxt"};
};

}  // namespace craterwind::rooms
