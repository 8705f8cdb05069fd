// The settings panel: the switches, the change of name, log-out and quit.
#pragma once

#include "engine/ui/input_field.h"
#include "net/json.h"
#include "session/hub/request_lock.h"

namespace craterwind::session {

class SettingManager : public Behaviour {
 private:
  void OnCreate() override;
  void OpenSetting();
  void CloseSetting();
  void StoreSwitches() const;
  void QuitGame();
  void LogOut();
  void OpenName();
  void CloseName() { ChangeNamePanel->Hide(); }
  void ChangeName();
  void Success(const net::Json& data);
  void Error(const net::Json& data);
  // Takes an answer for the oldest rename out; true when none asked since is out still.
  bool LastRename();

  Bound<Object> SettingPanel{this, "SettingPanel"};
  Bound<Object> ChangeNamePanel{this, "ChangeNamePanel"};
  Bound<RequestLock> BlockPanel{this, "blockPanel"};
  Bound<ui::Text> ErrorText{this, "ErrorText"};
  Bound<ui::InputField> CharName{this, "CharName"};
  Bound<ui::InputField> ConfirmName{this, "ConfirmName"};
  // The renames out, each answered in the order asked, and the link that they went out on.
  int renaming = 0;
  int renamingOn = 0;
};

}  // namespace craterwind::session
