// The account cluster: sign-up, log-in, passwords, and the codes that would go out by e-mail.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "practice/feature.h"
#include "practice/password_work.h"

namespace craterwind::practice {

class Accounts : public Feature {
 public:
  explicit Accounts(Backend& backend);

  // There is no post office: a code is printed on the console, and announced here.
  Signal<const Account&, const std::string&> mailed;
  // A new password was set: every session but the one named (a temporary identity, or none)
  // ends.
  Signal<const Account&, const std::string&> sessionsEnded;

  // The account of that e-mail address, if `tempId` is from its latest log-in; else null.
  Account* Verify(std::string_view email, std::string_view tempId) const;
  // Starts a log-in, which ends the account's last one, and returns its temporary identity.
  std::string OpenSession(const Account& account);
  // The temporary identity of that account's latest log-in, or empty when it has none open.
  std::string_view SessionOf(int accountId) const;
  // Its player logged out: that identity opens nothing any more. One that a newer log-in has
  // replaced is left as it is.
  void CloseSession(const Account& account, std::string_view tempId);
  // The account of that guest, made on first use.
  Account& Guest(std::string_view name);
  const PasswordWork& Passwords() const { return passwords; }

 private:
  using Request = const net::HttpRequest&;
  // A page's answer. A page that hashes a password gives it on a later frame, and each piece of
  // work that it hands to the hashes goes through Later, so that it counts as part of the request.
  struct Answer {
    net::LaterAnswer reply;
    void operator()(const net::Json& json) const { reply({.body = json.Dump()}); }
    template <class Result>
    std::function<void(Result)> Later(std::function<void(Result)> then) const {
      return reply.Later<Result>(std::move(then));
    }
  };
  void RefuseUnsaved(const std::string& path);
  void RouteOpen(std::string path, net::Json (Accounts::*page)(Request));
  // For a page that hashes a password, and so answers on a later frame.
  void RouteOpenLater(std::string path, void (Accounts::*page)(Request, const Answer&));
  void RouteLoggedIn(std::string path, std::function<net::Json(Account&, Request)> page);
  void RouteLoggedInLater(std::string path,
                          std::function<void(Account&, Request, const Answer&)> page);

  void Create(Request request, const Answer& answer);
  // Taken, unless the password is the account's own: then it is the sign-up that made it.
  void AnswerTaken(const Account& account, std::string_view password, const Answer& answer);
  void LogIn(Request request, const Answer& answer);
  net::Json LogInGuest(Request request);
  net::Json Forgot(Request request);
  void Recover(Request request, const Answer& answer);
  void ChangePassword(Account& account, Request request, const Answer& answer);
  // Wrong, unless it is a copy of the change that set the password now kept.
  void AnswerChanged(const Account& account, std::string_view tempId, std::string_view password,
                     const Answer& answer);
  // Spent, unless it is a copy of the reset by that code's digest that set the password now kept.
  void AnswerReset(const Account& account, std::string_view code, std::string_view password,
                   const Answer& answer);
  net::Json VerifyEmail(Account& account, Request request);

  net::Json Welcome(const Account& account);
  // Hashes and sets it, and ends every session of the account but `kept` (a temporary identity,
  // or none). A reset names the digest of the mailed code that allows it, which it spends as the
  // password lands. False, with nothing answered, when too many hashes wait already. When the new
  // password cannot be saved, nothing ends, no code is spent, and the answer says so.
  bool SetPassword(const Account& account, std::string password, std::string kept,
                   const Answer& answer, std::string code = {});
  // Mails a new code, unless one that waits was mailed a moment ago.
  net::Json Mail(Account& account, MailedCode Account::* code);
  // What the world keeps of a mailed code: its digest by the backend's mail key, and which key
  // that was.
  std::string CodeDigest(std::string_view typed) const;
  // A code waits that this run cannot check: its digest is of another key, or of the unkeyed kind
  // that earlier worlds kept. It is never accepted, and a new one must be asked for.
  bool Expired(const MailedCode& code) const;
  // Whether it is the code mailed to that account. A wrong one counts, and too many void the
  // code, so that it cannot be guessed.
  bool Redeem(MailedCode& code, std::string_view typed) const;

  // Whether a password may be tried on it now. A try counts as failed until it has succeeded, so
  // that tries sent at once cannot all pass.
  bool MayTry(const Account& account);
  void Tried(const Account& account, bool right);
  // Hashes the password and checks it, unless too many tries have failed or wait. When too many
  // hashes wait already, it answers that the server is busy and `then` never runs.
  void Check(const Account& account, std::string_view password, const Answer& answer,
             std::function<void(bool)> then);

  PasswordWork passwords;
  const std::string codeMark;          // before each digest of a code that this run can check
  std::map<int, std::string> tempIds;  // by account
  // The session that each account's player last logged out of: a password change that it sent
  // just before must not bring it back.
  std::map<int, std::string> loggedOut;
  // The session that made each account's last change of password, while it is open.
  std::map<int, std::string> changedBy;
  std::map<int, std::deque<double>> failedTries;  // times, by account
  std::set<int> heldUp;                           // accounts whose tries wait now
  // When each account's code was last mailed in this run, by whether it is a reset code.
  std::map<std::pair<int, bool>, double> lastMailed;
};

}  // namespace craterwind::practice
