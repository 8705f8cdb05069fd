#include "practice/features/accounts.h"

#include "engine/core/text.h"

namespace craterwind::practice {
namespace {

// The meaning of a code above 1 depends on the request.
enum class Code { Ok = 0, Refused = 1, EmailTaken = 2, WrongPassword = 2, UnsafePassword = 3 };

constexpr std::string_view guestDomain = "@guest.invalid";
constexpr std::size_t shortestMachineSecret = 32;
constexpr int codeBytes = 4;
constexpr std::size_t longestEmail = 100;
constexpr int shortestPassword = 6;  // in UTF-16 units

net::Json Reply(Code code, std::string_view message = {}) {
  return net::Json::Object({{"code", code}, {"msg", message}});
}

bool IsEmail(std::string_view text) {
  const std::size_t at = text.find('@');
  return at != text.npos && at > 0 && at + 1 < text.size() && text.size() <= longestEmail &&
         text.find_first_of("\" \t\r\n") == text.npos;
}

bool IsSafe(std::string_view password) { return Utf16Length(password) >= shortestPassword; }

bool HasPassword(const Account& account, std::string_view password) {
  return !account.passwordHash.empty() && common::VerifyPassword(account.passwordHash, password);
}

bool Holds(const std::map<int, std::string>& codes, const Account& account, std::string_view code) {
  const auto kept = codes.find(account.id);
  return kept != codes.end() && common::SecretsEqual(kept->second, Trim(code));
}

}  // namespace

Accounts::Accounts(Backend& backend) : Feature(backend) {
  RouteOpen("/account/create", &Accounts::Create);
  RouteOpen("/account/login", &Accounts::LogIn);
  RouteOpen("/account/forgot", &Accounts::Forgot);
  RouteOpen("/account/recover", &Accounts::Recover);
  Route("/google/login", &Accounts::LogInGuest);

  RouteLoggedIn("/account/changepass", std::bind_front(&Accounts::ChangePassword, this));
  RouteLoggedIn("/account/verifyemail", std::bind_front(&Accounts::VerifyEmail, this));
  RouteLoggedIn("/account/verifyrequest",
                [this](Account& account, Request) { return Mail(account, verificationCodes); });
  for (const bool pending : {true, false}) {
    RouteLoggedIn(pending ? "/account/drequest" : "/account/canceld",
                  [pending](Account& account, Request) {
                    account.drequest = pending;
                    return Reply(Code::Ok);
                  });
  }
}

Account* Accounts::Verify(std::string_view email, std::string_view tempId) const {
  Account* account = backend.world.FindAccount(email);
  return account != nullptr && Holds(tempIds, *account, tempId) ? account : nullptr;
}

std::string Accounts::OpenSession(const Account& account) {
  return tempIds[account.id] = common::SecureToken();
}

void Accounts::RouteOpen(std::string path, net::Json (Accounts::*page)(Request)) {
  backend.server.Route(std::move(path), this, std::bind_front(page, this));
}

void Accounts::RouteLoggedIn(std::string path, std::function<net::Json(Account&, Request)> page) {
  backend.server.Route(std::move(path), this, [this, page = std::move(page)](Request request) {
    Account* account = Verify(request.Field("rEmail"), request.Field("rTempId"));
    return account != nullptr ? page(*account, request)
                              : Reply(Code::Refused, "Please log in again");
  });
}

// Clients send the password in "rUsername" too, so that field is never read.
net::Json Accounts::Create(Request request) {
  const std::string email = LowerAscii(Trim(request.Field("rEmail")));
  const std::string password = request.Field("rPassword");
  if (!IsEmail(email) || email.ends_with(guestDomain)) {
    return Reply(Code::Refused, "Enter an address like you@example.com");
  }
  if (backend.world.FindAccount(email) != nullptr) return Reply(Code::EmailTaken);
  if (!IsSafe(password)) return Reply(Code::UnsafePassword);
  std::string hash = common::HashPassword(password, backend.options.hashCost);
  backend.world.AddAccount(email).passwordHash = std::move(hash);
  return Reply(Code::Ok);
}

net::Json Accounts::LogIn(Request request) {
  const Account* account = backend.world.FindAccount(request.Field("rUsername"));
  const bool known = account != nullptr && HasPassword(*account, request.Field("rPassword"));
  return known ? Welcome(*account) : Reply(Code::Refused);
}

// The token is this run's guest token, a dot, and the secret of the client's machine: the first
// shows that the backend invited the client, the second which guest is the machine's. Guest names
// are easily guessed, so a guest opens only with the secret that first opened it. The token
// vouches for guests only: it must not open an account that has a password.
net::Json Accounts::LogInGuest(Request request) {
  const std::string email = request.Field("rEmail");
  const std::string token = request.Field("rToken");
  const std::size_t dot = token.find('.');
  const std::string_view invitation = std::string_view(token).substr(0, dot);
  const std::string_view machine =
      dot == token.npos ? std::string_view() : std::string_view(token).substr(dot + 1);
  if (!common::SecretsEqual(invitation, backend.options.secrets.guestToken) ||
      machine.size() < shortestMachineSecret || !IsEmail(email) || !email.ends_with(guestDomain)) {
    return Reply(Code::Refused);
  }
  const std::string digest = common::TokenDigest(machine);
  Account* known = backend.world.FindAccount(email);
  if (known != nullptr && !known->guestSecretDigest.empty() &&
      !common::SecretsEqual(known->guestSecretDigest, digest)) {
    backend.Log().Warn("A guest log-in as {} came with another machine's secret", email);
    return Reply(Code::Refused);
  }
  Account& guest = Guest(email.substr(0, email.size() - guestDomain.size()));
  guest.guestSecretDigest = digest;
  return Welcome(guest);
}

Account& Accounts::Guest(std::string_view name) {
  const std::string email = fmt::format("{}{}", name, guestDomain);
  Account* guest = backend.world.FindAccount(email);
  if (guest == nullptr) guest = &backend.world.AddAccount(email);
  guest->isconfirm = true;
  return *guest;
}

net::Json Accounts::Forgot(Request request) {
  const Account* account = backend.world.FindAccount(request.Field("fEmail"));
  const bool known = account != nullptr && !account->passwordHash.empty();
  return known ? Mail(*account, recoveryCodes) : Reply(Code::Refused);
}

net::Json Accounts::Recover(Request request) {
  Account* account = backend.world.FindAccount(request.Field("rEmail"));
  if (account == nullptr || !Holds(recoveryCodes, *account, request.Field("rCode"))) {
    return Reply(Code::Refused, "That code is not right");
  }
  return SetNewPassword(*account, request);
}

net::Json Accounts::ChangePassword(Account& account, Request request) {
  if (!HasPassword(account, request.Field("rPassword"))) return Reply(Code::WrongPassword);
  return SetNewPassword(account, request);
}

net::Json Accounts::VerifyEmail(Account& account, Request request) {
  if (!Holds(verificationCodes, account, request.Field("rCode"))) {
    return Reply(Code::Refused, "That code is not right");
  }
  verificationCodes.erase(account.id);
  account.isconfirm = true;
  return Reply(Code::Ok);
}

net::Json Accounts::Welcome(const Account& account) {
  return Reply(Code::Ok)
      .Set("email", account.email)
      .Set("tempId", OpenSession(account))
      .Set("isconfirm", account.isconfirm)
      .Set("drequest", account.drequest);
}

net::Json Accounts::SetNewPassword(Account& account, Request request) {
  const std::string password = request.Field("rNewPassword");
  if (password != request.Field("rConfirmPassword")) {
    return Reply(Code::Refused, "The passwords differ");
  }
  if (!IsSafe(password)) return Reply(Code::Refused, "Use at least 6 characters");
  account.passwordHash = common::HashPassword(password, backend.options.hashCost);
  recoveryCodes.erase(account.id);
  return Reply(Code::Ok);
}

net::Json Accounts::Mail(const Account& account, Codes& codes) {
  const std::string& code = codes[account.id] = common::SecureToken(codeBytes);
  backend.Log().Info("Mail for {}: your code is {}", account.email, code);
  mailed.Emit(account, code);
  return Reply(Code::Ok);
}

}  // namespace craterwind::practice
