#include "session/login/password_forms.h"

#include "engine/device/device.h"
#include "session/login/auto_login.h"
#include "session/user_account_hash.h"
#include "session/web_requests.h"

namespace craterwind::session {
namespace {

constexpr int codeEmailTaken = 2;
constexpr int codeUnsafePassword = 3;
constexpr int codeUsernameTaken = 4;

std::string_view SignUpRefusal(const CreateResponse& reply) {
  switch (reply.code) {
    case codeRefused:
      return reply.msg;
    case codeEmailTaken:
      return "Email is already taken";
    case codeUnsafePassword:
      return "Password is unsafe";
    case codeUsernameTaken:
      return "Username is already taken";
    default:
      return "Corruption detected";
  }
}

}  // namespace

void LogInForm::OnCreate() {
  UserData->SetText(Service<Settings>().GetString("Username"));
  LogBtn->clicked.Connect(this, &LogInForm::LogInAccount);
}

Routine LogInForm::RecallPassword() {
  // No password is remembered without its name, and asking may raise a prompt to unlock the store.
  if (Service<Settings>().GetString("Username").empty()) co_return;
  auto& credentials = Service<CredentialStore>();
  credentials.Fetch();
  while (credentials.Fetching()) co_await NextFrame();
  const std::string password = credentials.Read().value_or("");
  if (PasswordData->GetText().empty()) PasswordData->SetText(password);
}

bool LogInForm::Remembers() const {
  return !UserData->GetText().empty() && !PasswordData->GetText().empty();
}

void LogInForm::LogInAccount() {
  const std::string_view problem =
      FirstProblem({{UserData->GetText().empty(), "Username Required"},
                    {PasswordData->GetText().empty(), "Password Required"}});
  title->Say(problem);
  ActivateButtons(!problem.empty());
  if (problem.empty()) Start(LogInAccountIn(UserData->GetText(), PasswordData->GetText()));
}

Routine LogInForm::LogInAs(std::string username, std::string password) {
  Fill(username, password);
  co_await LogInAccountIn(std::move(username), std::move(password));
}

void LogInForm::Fill(const std::string& username, const std::string& password) {
  UserData->SetText(username);
  PasswordData->SetText(password);
}

Routine LogInForm::LogInAccountIn(std::string username, std::string password) {
  net::WebRequest request = AccountRequest(GetRuntime(), "/account/login",
                                           {{"rUsername", username}, {"rPassword", password}});
  co_await request.Wait();
  // Another way in has let the player in meanwhile: this answer would take its place.
  if (title->Leaving()) co_return;
  if (!request.HasReply()) {
    title->Say(noConnection);
  } else if (const auto reply = request.Reply<LoginResponse>(); reply.Admits()) {
    RememberMe(username, password);
    title->Admit(reply);
    co_return;
  } else {
    title->Say(reply.Refusal());
  }
  co_await Seconds(noticeSeconds);
  ActivateButtons(true);
}

void LogInForm::RememberMe(const std::string& username, const std::string& password) {
  const bool remember = rememberMe->IsOn();
  auto& credentials = Service<CredentialStore>();
  remember ? credentials.Write(password) : credentials.Remove();
  Service<Settings>().SetString("Username", remember ? username : "");
  StoreAutoLogin(GetRuntime(), remember ? AutoLogin::Password : AutoLogin::None);
}

void SignUpForm::SignUpAccount() {
  const std::string& password = UserDataSign->GetText();
  const std::string& confirmation = PasswordDataSign->GetText();
  const std::string_view problem =
      FirstProblem({{EmailDataSign->GetText().empty(), "Email Required"},
                    {password.empty(), "Password Required"},
                    {confirmation.empty(), "Confirm Password Required"},
                    {confirmation != password, " Confirm Password Not Match"}});
  title->Say(problem);
  if (!problem.empty()) return;
  // One sign-up at a time, until it and the log-in that it leads to are done, wherever the player
  // goes meanwhile: a second sent before the first's answer would be told that the address is
  // taken, by the account that the first has just made.
  SignUpBtn->SetInteractable(false);
  Start(SignAccountIn(EmailDataSign->GetText(), password));
}

Routine SignUpForm::SignAccountIn(std::string email, std::string password) {
  // The backend's form has the password under "rUsername" too.
  net::WebRequest request =
      AccountRequest(GetRuntime(), "/account/create",
                     {{"rUsername", password}, {"rPassword", password}, {"rEmail", email}});
  co_await request.Wait();
  if (!request.HasReply()) {
    title->Say(noConnection);
  } else if (const auto reply = request.Reply<CreateResponse>(); reply.code == codeSuccess) {
    // A log-in that fails leaves the account made, and the form would have no way on: the sign-up
    // tapped again is answered as made, and logs in anew.
    co_await logIn->LogInAs(email, password);
    if (title->Leaving()) co_return;
  } else {
    title->Say(SignUpRefusal(reply));
  }
  SignUpBtn->SetInteractable(true);
}

void ForgotForm::ForgetPassIn() {
  ForBtn->SetInteractable(false);
  Start(ForgetPassword());
}

Routine ForgotForm::ForgetPassword() {
  // The recover form sends it on.
  Service<UserAccountHash>().Email = fEmail->GetText();
  net::WebRequest request =
      AccountRequest(GetRuntime(), "/account/forgot", {{"fEmail", fEmail->GetText()}});
  co_await request.Wait();
  if (request.HasReply() && request.Reply<LoginResponse>().code == codeSuccess) {
    title->ErrorData("Pls Check Your E-mail ");
    title->Open(TitlePanels::Panel::Recover);
  } else {
    title->Say(request.HasReply() ? request.Reply<LoginResponse>().Refusal() : noConnection);
    co_await Seconds(noticeSeconds);
  }
  ForBtn->SetInteractable(true);
}

void RecoverForm::OnWake() {
  CodeChange->SetText({});
  PasswordChange->SetText({});
  CPasswordChange->SetText({});
}

void RecoverForm::ChangePassNow() {
  const std::string& password = PasswordChange->GetText();
  const std::string& confirmation = CPasswordChange->GetText();
  const std::string_view problem =
      FirstProblem({{CodeChange->GetText().empty(), "Code from your email is Required"},
                    {password.empty(), "Password Required"},
                    {confirmation.empty(), "Confirm Password Required"},
                    {confirmation != password, "Confirm Password not Match"}});
  title->Say(problem);
  if (problem.empty()) Start(ChangePassRecovery());
}

Routine RecoverForm::ChangePassRecovery() {
  ChangeBtn->SetInteractable(false);
  const std::string email = Service<UserAccountHash>().Email;
  const std::string password = PasswordChange->GetText();
  net::WebRequest request = AccountRequest(GetRuntime(), "/account/recover",
                                           {{"rEmail", email},
                                            {"rCode", CodeChange->GetText()},
                                            {"rNewPassword", password},
                                            {"rConfirmPassword", CPasswordChange->GetText()}});
  co_await request.Wait();
  if (request.HasReply() && request.Reply<LoginResponse>().code == codeSuccess) {
    title->ErrorData("Change Password Success");
    // The log-in form may still hold the password that was forgotten.
    logIn->Fill(email, password);
    title->Login();
  } else {
    title->Say(request.HasReply() ? request.Reply<LoginResponse>().msg : noConnection);
    co_await Seconds(noticeSeconds);
  }
  ChangeBtn->SetInteractable(true);
}

}  // namespace craterwind::session
