// The account cluster: sign-up, log-in, passwords, and the codes that would go out by e-mail.
#pragma once

#include <map>
#include <string>

#include "practice/feature.h"

namespace craterwind::practice {

class Accounts : public Feature {
 public:
  explicit Accounts(Backend& backend);

  // There is no post office: a code is printed on the console, and announced here.
  Signal<const Account&, const std::string&> mailed;

  // The account of that e-mail address, if `tempId` is from its latest log-in; else null.
  Account* Verify(std::string_view email, std::string_view tempId) const;
  // Starts a log-in, which ends the account's last one, and returns its temporary identity.
  std::string OpenSession(const Account& account);
  // The account of that guest, made on first use.
  Account& Guest(std::string_view name);

 private:
  using Request = const net::HttpRequest&;
  using Codes = std::map<int, std::string>;  // by account

  void RefuseUnsaved(const std::string& path);
  void RouteOpen(std::string path, net::Json (Accounts::*page)(Request));
  void RouteLoggedIn(std::string path, std::function<net::Json(Account&, Request)> page);

  net::Json Create(Request request);
  net::Json LogIn(Request request);
  net::Json LogInGuest(Request request);
  net::Json Forgot(Request request);
  net::Json Recover(Request request);
  net::Json ChangePassword(Account& account, Request request);
  net::Json VerifyEmail(Account& account, Request request);

  net::Json Welcome(const Account& account);
  net::Json SetNewPassword(Account& account, Request request);
  net::Json Mail(const Account& account, Codes& codes);

  Codes tempIds, recoveryCodes, verificationCodes;
};

}  // namespace craterwind::practice
