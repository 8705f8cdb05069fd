// The account panel: log-out, a new password, confirming the e-mail address, deleting the account.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/input_field.h"
#include "engine/ui/notice.h"
#include "net/http.h"
#include "session/flow/fade.h"
#include "session/hub/request_lock.h"

namespace craterwind::session {

// <BlackI next="Country"/>; `next` is only for a panel that offers EnterLobby.
class BlackI : public Behaviour {
 public:
  void EnterLobby() { BlackImpact->ToEndRound(SceneName); }

 private:
  // A request that ends in a timed notice.
  struct Errand {
    std::string_view path;
    std::string success;
    std::string refusal;  // in place of the backend's own words
    net::Form extraFields;
    std::function<void()> done;
  };

  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnStart() override;
  void OpenSetting() { SettingObj->Show(); }
  void CloseSetting() { SettingObj->Hide(); }
  void LogOut();
  void ShowConfirmed(bool confirmed);
  void SetDeletionPending(bool pending);

  void OpenConfirm();
  void SubmitConfirm();
  void CloseConfirm() { ConfirmEObj->Hide(); }
  void SubmitDrequest();
  void CancelDrequest();
  Routine Run(Errand errand);

  void OpenChange();
  void CloseChange() { Changebj->Hide(); }
  void ChangePassword();
  Routine ChangeIn();
  void ResetData();
  void Say(std::string_view message);

  Bound<ui::Text> EmailText{this, "emailText"};
  Bound<Object> verfy{this, "verifyBtn"};
  Bound<Object> verfied{this, "verifiedMark"};
  Bound<Object> ConfirmEObj{this, "confirmPanel"};
  Bound<ui::InputField> CodeTxt{this, "codeField"};
  Bound<Object> DeleteReq{this, "deleteBtn"};
  Bound<Object> CancelReq{this, "cancelDeleteBtn"};
  Bound<Object> Changebutton{this, "openChangeBtn"};
  Bound<Object> Changebj{this, "changePanel"};
  Bound<ui::InputField> PasswordTxt{this, "passwordField"};
  Bound<ui::InputField> NewPasswordTxt{this, "newPasswordField"};
  Bound<ui::InputField> ConfirmPasswordTxt{this, "confirmField"};
  Bound<ui::Button> ChangBtn{this, "changeBtn"};
  Bound<ui::Text> changeError{this, "changeError"};
  Bound<ui::Text> confirmError{this, "confirmError"};
  Bound<ui::Notice> ErrorTextProfile{this, "notice"};
  Bound<RequestLock> BlockPanel{this, "blockPanel"};
  Bound<ui::Button> CacheBtn{this, "cacheBtn"};
  Bound<Object> SettingObj{this, "accountPanel"};
  Bound<Fade> BlackImpact{this, "fade"};
  std::string SceneName;
};

}  // namespace craterwind::session
