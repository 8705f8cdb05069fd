/*
 * Wires the title's buttons by id to the actions that bring up a form, and keeps one form up at a
 * time. Each switch goes through Open, which also wipes the message line. Admit is the way out: it
 * stores the identity from the reply in UserAccountHash before it starts the fade to the scene
 * that the next attribute names.
 */
#include "session/login/title_panels.h"

#include "engine/scene/element.h"
#include "engine/ui/input_field.h"
#include "session/user_account_hash.h"

namespace craterwind::session {

void TitlePanels::Read(Attributes& xml) { SceneName = xml.Get("next"); }

void TitlePanels::OnCreate() {
  constexpr std::pair<std::string_view, void (TitlePanels::*)()> actions[] = {
      {"startBtn", &TitlePanels::StartNow},
      {"toProviderBtn", &TitlePanels::Gmail},
      {"toLogInBtn", &TitlePanels::Login},
      {"toSignUpBtn", &TitlePanels::SignUp},
      {"toForgotBtn", &TitlePanels::OpenForgot}};
  // Several panels have a button of the same id.
  for (ui::Button* button : GetObject().FindAllBelow<ui::Button>()) {
    for (const auto& [id, action] : actions) {
      if (button->GetObject().Id() == id) button->clicked.Connect(this, action);
    }
  }
}

void TitlePanels::Open(Panel panel) {
  startBtn->Hide();
  card->Show();
  GmailPanel->Show(panel == Panel::Provider);
  LogInPanel->Show(panel == Panel::LogIn);
  SignPanel->Show(panel == Panel::SignUp);
  ForgotnPanel->Show(panel == Panel::Forgot);
  RecoverPanel->Show(panel == Panel::Recover);
  Say({});

  for (ui::InputField* field : card->FindAllBelow<ui::InputField>()) {
    // Leaves at the first match, so only one field takes the keyboard. If none is empty, the focus
    // is not moved.
    if (field->Awake() && field->GetText().empty()) return field->Focus();
  }
}

void TitlePanels::Say(std::string_view message) { ErrorText->SetText(std::string(message)); }

void TitlePanels::Admit(const LoginResponse& reply) {
  auto& account = Service<UserAccountHash>();
  account.drequest = reply.drequest;
  account.isConfirm = reply.isconfirm;
  account.TempId = reply.tempId;
  account.Email = reply.email;
  // Set before the fade, so that an answer arriving while it runs already finds Leaving() true.
  leaving = true;
  BlackImpact->ToEndRound(SceneName);
}

}  // namespace craterwind::session
