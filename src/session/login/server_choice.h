// The list of game servers, and the Enter button that starts the link to one.
#pragma once

#include "engine/ui/dropdown.h"

namespace craterwind::session {

class ServerChoice : public Behaviour {
 private:
  void OnCreate() override;
  void OnFrame() override;
  void StartUp();

  Bound<ui::Dropdown> m_Dropdown{this, "serverList"};
  Bound<ui::Button> EnterBtn{this, "enterBtn"};
  Bound<Object> connecting{this, "connecting"};
  Bound<ui::Text> problemText{this, "problemText"};
};

}  // namespace craterwind::session
