#include "session/login/black_i.h"

#include "engine/device/device.h"
#include "engine/scene/element.h"
#include "session/login/account_replies.h"
#include "session/login/auto_login.h"
#include "session/scene_flow.h"
#include "session/user_account_hash.h"
#include "session/web_requests.h"

namespace craterwind::session {
namespace {

std::string_view ChangeRefusal(const CreateResponse& reply) {
  constexpr int codeWrongPassword = 2;
  if (reply.code == codeWrongPassword) return "Password is Incorrect";
  return reply.code == codeRefused ? std::string_view(reply.msg) : "Corruption detected";
}

}  // namespace

void BlackI::Read(Attributes& xml) { xml.Read("next", SceneName); }

void BlackI::OnCreate() {
  for (const auto& [id, action] : {std::pair{"accountBtn", &BlackI::OpenSetting},
                                   {"closeAccountBtn", &BlackI::CloseSetting},
                                   {"logOutBtn", &BlackI::LogOut},
                                   {"cacheBtn", &BlackI::ResetData},
                                   {"verifyBtn", &BlackI::OpenConfirm},
                                   {"submitCodeBtn", &BlackI::SubmitConfirm},
                                   {"closeConfirmBtn", &BlackI::CloseConfirm},
                                   {"deleteBtn", &BlackI::SubmitDrequest},
                                   {"cancelDeleteBtn", &BlackI::CancelDrequest},
                                   {"openChangeBtn", &BlackI::OpenChange},
                                   {"changeBtn", &BlackI::ChangePassword},
                                   {"closeChangeBtn", &BlackI::CloseChange}}) {
    GetObject().Part<ui::Button>(id).clicked.Connect(this, action);
  }
}

void BlackI::OnStart() {
  const auto& account = Service<UserAccountHash>();
  EmailText->SetText(account.Email);
  SetDeletionPending(account.drequest);
  ShowConfirmed(account.isConfirm);
  Changebutton->Show(StoredAutoLogin(GetRuntime()) != AutoLogin::Provider);
}

void BlackI::LogOut() { Service<SceneFlow>().LogOut(); }

void BlackI::ShowConfirmed(bool confirmed) {
  verfied->Show(confirmed);
  verfy->Show(!confirmed);
}

void BlackI::SetDeletionPending(bool pending) {
  Service<UserAccountHash>().drequest = pending;
  DeleteReq->Show(!pending);
  CancelReq->Show(pending);
}

void BlackI::OpenConfirm() {
  Say({});
  Start(Run({.path = "/account/verifyrequest", .success = "Check your Email", .done = [this] {
               ConfirmEObj->Show();
               CodeTxt->Focus();
             }}));
}

void BlackI::SubmitConfirm() {
  if (CodeTxt->GetText().empty()) return Say("Pls Ener Code, Check your E-mail");
  Say({});
  Start(Run({.path = "/account/verifyemail",
             .success = "Email Confirm Successfully",
             .extraFields = {{"rCode", CodeTxt->GetText()}},
             .done = [this] {
               CloseConfirm();
               ShowConfirmed(true);
             }}));
}

void BlackI::SubmitDrequest() {
  Start(Run({.path = "/account/drequest",
             .success = "Successfully delete email request",
             .done = [this] { SetDeletionPending(true); }}));
}

void BlackI::CancelDrequest() {
  Start(Run({.path = "/account/canceld",
             .success = "Successfully cancel email request",
             .refusal = "Try Again",
             .done = [this] { SetDeletionPending(false); }}));
}

Routine BlackI::Run(Errand errand) {
  const auto& account = Service<UserAccountHash>();
  net::Form form = {{"rTempId", account.TempId}, {"rEmail", account.Email}};
  form.insert(form.end(), errand.extraFields.begin(), errand.extraFields.end());
  net::WebRequest request = AccountRequest(GetRuntime(), errand.path, form);
  BlockPanel->Hold();
  co_await request.Wait();
  BlockPanel->Release();

  std::string notice(noConnection);
  if (request.HasReply()) {
    const auto reply = request.Reply<CreateResponse>();
    const std::string& refusal = errand.refusal.empty() ? reply.msg : errand.refusal;
    notice = reply.code == codeSuccess ? errand.success : refusal;
    if (reply.code == codeSuccess) errand.done();
  }
  ErrorTextProfile->Flash(std::move(notice), noticeSeconds);
}

void BlackI::OpenChange() {
  PasswordTxt->SetText({});
  NewPasswordTxt->SetText({});
  ConfirmPasswordTxt->SetText({});
  Say({});
  Changebj->Show();
  PasswordTxt->Focus();
}

void BlackI::ChangePassword() {
  const std::string& password = NewPasswordTxt->GetText();
  const std::string& confirmation = ConfirmPasswordTxt->GetText();
  const std::string_view problem =
      FirstProblem({{PasswordTxt->GetText().empty(), "Password Required"},
                    {password.empty(), "New Password Required"},
                    {confirmation.empty(), "Confirm Password Required"},
                    {confirmation != password, " Confirm Password Not Match"}});
  Say(problem);
  if (problem.empty()) Start(ChangeIn());
}

Routine BlackI::ChangeIn() {
  const auto& account = Service<UserAccountHash>();
  const std::string password = NewPasswordTxt->GetText();
  net::WebRequest request = AccountRequest(GetRuntime(), "/account/changepass",
                                           {{"rPassword", PasswordTxt->GetText()},
                                            {"rNewPassword", password},
                                            {"rConfirmPassword", ConfirmPasswordTxt->GetText()},
                                            {"rTempId", account.TempId},
                                            {"rEmail", account.Email}});
  ChangBtn->SetInteractable(false);
  co_await request.Wait();
  ChangBtn->SetInteractable(true);
  if (!request.HasReply()) {
    Say(noConnection);
  } else if (const auto reply = request.Reply<CreateResponse>(); reply.code == codeSuccess) {
    // The next automatic log-in would otherwise try the old password, and be refused.
    if (StoredAutoLogin(GetRuntime()) == AutoLogin::Password) {
      Service<CredentialStore>().Write(password);
    }
    CloseChange();
    ErrorTextProfile->Flash("Password Changed Success", noticeSeconds);
  } else {
    Say(ChangeRefusal(reply));
  }
}

void BlackI::ResetData() {
  auto& settings = Service<Settings>();
  const std::string username = settings.GetString("Username");
  const bool byProvider = StoredAutoLogin(GetRuntime()) == AutoLogin::Provider;
  settings.Clear();
  settings.SetString("Username", username);
  StoreAutoLogin(GetRuntime(), byProvider ? AutoLogin::Provider : AutoLogin::None);
  CacheBtn->SetInteractable(false);
}

// Each of the two dialogs has its own copy of the message line.
void BlackI::Say(std::string_view message) {
  changeError->SetText(std::string(message));
  confirmError->SetText(std::string(message));
}

}  // namespace craterwind::session
