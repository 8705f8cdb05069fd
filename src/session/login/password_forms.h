// The title screen's forms for an account with a password: log in, sign up, forgot and recover.
#pragma once

#include <string>

#include "engine/ui/input_field.h"
#include "session/login/title_panels.h"

namespace craterwind::session {

class LogInForm : public Behaviour {
 public:
  // Fills in the remembered password, unless the player has begun to type one by then.
  Routine RecallPassword();
  // Whether the last run left a user name and a password in the fields.
  bool Remembers() const;
  void LogInAccount();
  // Fills the fields and sends them unchecked. Ends once a refusal or a failed request has been
  // told and the form is usable again, or once the title is leaving.
  Routine LogInAs(std::string username, std::string password);
  void Fill(const std::string& username, const std::string& password);

 private:
  void OnCreate() override;
  void ActivateButtons(bool toggle) { LogBtn->SetInteractable(toggle); }
  Routine LogInAccountIn(std::string username, std::string password);
  void RememberMe(const std::string& username, const std::string& password);

  Bound<TitlePanels> title{this, "title"};
  Bound<ui::InputField> UserData{this, "userField"};
  Bound<ui::InputField> PasswordData{this, "passwordField"};
  Bound<ui::Toggle> rememberMe{this, "rememberMe"};
  Bound<ui::Button> LogBtn{this, "logBtn"};
};

class SignUpForm : public Behaviour {
 private:
  void OnCreate() override { SignUpBtn->clicked.Connect(this, &SignUpForm::SignUpAccount); }
  void SignUpAccount();
  Routine SignAccountIn(std::string email, std::string password);

  Bound<TitlePanels> title{this, "title"};
  Bound<LogInForm> logIn{this, "logInPanel"};
  Bound<ui::InputField> EmailDataSign{this, "emailField"};
  Bound<ui::InputField> UserDataSign{this, "passwordField"};
  Bound<ui::InputField> PasswordDataSign{this, "confirmField"};
  Bound<ui::Button> SignUpBtn{this, "signUpBtn"};
};

class ForgotForm : public Behaviour {
 private:
  void OnCreate() override { ForBtn->clicked.Connect(this, &ForgotForm::ForgetPassIn); }
  void OnWake() override { fEmail->SetText({}); }
  void ForgetPassIn();
  Routine ForgetPassword();

  Bound<TitlePanels> title{this, "title"};
  Bound<ui::InputField> fEmail{this, "emailField"};
  Bound<ui::Button> ForBtn{this, "forBtn"};
};

class RecoverForm : public Behaviour {
 private:
  void OnCreate() override { ChangeBtn->clicked.Connect(this, &RecoverForm::ChangePassNow); }
  void OnWake() override;
  void ChangePassNow();
  Routine ChangePassRecovery();

  Bound<TitlePanels> title{this, "title"};
  Bound<LogInForm> logIn{this, "logInPanel"};
  Bound<ui::InputField> CodeChange{this, "codeField"};
  Bound<ui::InputField> PasswordChange{this, "passwordField"};
  Bound<ui::InputField> CPasswordChange{this, "confirmField"};
  Bound<ui::Button> ChangeBtn{this, "changeBtn"};
};

}  // namespace craterwind::session
