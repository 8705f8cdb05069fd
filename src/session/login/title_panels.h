// What the title screen's forms share: which is up, the message line, and the way into the game.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/notice.h"
#include "session/flow/fade.h"
#include "session/login/account_replies.h"

namespace craterwind::session {

// <TitlePanels next="ServerChoice"/>
class TitlePanels : public Behaviour {
 public:
  enum class Panel { Provider, LogIn, SignUp, Forgot, Recover };

  // What the start button opens.
  Panel firstPanel = Panel::Provider;

  // Hides the others, and gives the keyboard to its first empty field.
  void Open(Panel panel);
  void StartNow() { Open(firstPanel); }
  void Gmail() { Open(Panel::Provider); }
  void Login() { Open(Panel::LogIn); }
  void SignUp() { Open(Panel::SignUp); }
  void OpenForgot() { Open(Panel::Forgot); }
  void Say(std::string_view message);
  void ErrorData(std::string notice) { ErrorTextProfile->Flash(std::move(notice), noticeSeconds); }
  // Takes the identity of a reply that admits the player, and leaves the title.
  void Admit(const LoginResponse& reply);
  // Once a log-in has let the player in: the answer of another that comes after counts for nothing.
  bool Leaving() const { return leaving; }

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;

  Bound<Object> startBtn{this, "startBtn"};
  Bound<Object> card{this, "formCard"};
  Bound<Object> GmailPanel{this, "providerPanel"};
  Bound<Object> LogInPanel{this, "logInPanel"};
  Bound<Object> SignPanel{this, "signPanel"};
  Bound<Object> ForgotnPanel{this, "forgotPanel"};
  Bound<Object> RecoverPanel{this, "recoverPanel"};
  Bound<ui::Text> ErrorText{this, "errorText"};
  Bound<ui::Notice> ErrorTextProfile{this, "notice"};
  Bound<Fade> BlackImpact{this, "fade"};
  std::string SceneName;
  bool leaving = false;
};

}  // namespace craterwind::session
