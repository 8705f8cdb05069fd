#include "practice/features/accounts.h"

#include "engine/core/text.h"

namespace craterwind::practice {
namespace {

// The meaning of a code above 1 depends on the request.
enum class Code { Ok = 0, Refused = 1, EmailTaken = 2, WrongPassword = 2, UnsafePassword = 3 };

constexpr std::string_view guestDomain = "@guest.invalid";
constexpr std::size_t shortestMachineSecret = 32;
constexpr int codeBytes = 4;
constexpr int longestEmail = 100;    // in UTF-16 units, as the sign-up field counts
constexpr int shortestPassword = 6;  // in UTF-16 units
// Of one account within the window; beyond, a try is refused unhashed until the oldest has aged.
constexpr std::size_t mostFailedTries = 5;
constexpr double failedTryWindow = 60;  // seconds
// Wrong tries against one mailed code: the last of them voids it, and a new one must be asked for.
constexpr int mostWrongCodes = 5;
// How long a mailed code that waits is kept from being replaced by a new one.
constexpr double codeWait = 60;  // seconds
constexpr std::string_view wrongCode = "That code is not right";
constexpr std::string_view noCode = "That code is spent: ask for a new one";
constexpr std::string_view expiredCode = "That code has expired: ask for a new one";
// Stands before a code's digest, from the key's own digest of this, so that a code kept under
// another key is known as such.
constexpr std::string_view keyMark = "mailed codes";
constexpr std::size_t keyMarkLength = 8;
constexpr std::string_view busy = "The server is busy: try again";

net::Json Reply(Code code, std::string_view message = {}) {
  return net::Json::Object({{"code", code}, {"msg", message}});
}

// A control of either range, as the console would obey it.
bool HasControl(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t character = NextCharacter(text, offset);
    if (character < U' ' || (character >= U'\x7F' && character <= U'\x9F')) return true;
  }
  return false;
}

// The address is printed on the console, where a mailed code goes, and shown on the account panel.
bool IsEmail(std::string_view text) {
  const std::size_t at = text.find('@');
  return at != text.npos && at > 0 && at + 1 < text.size() && Utf16Length(text) <= longestEmail &&
         text.find_first_of("\" ") == text.npos && !HasControl(text);
}

bool IsSafe(std::string_view password) { return Utf16Length(password) >= shortestPassword; }

bool Holds(const std::map<int, std::string>& codes, const Account& account, std::string_view code) {
  const auto kept = codes.find(account.id);
  return kept != codes.end() && common::SecretsEqual(kept->second, Trim(code));
}

// Why the request's new password cannot be set; empty when it can.
std::string_view NewPasswordProblem(const net::HttpRequest& request) {
  const std::string password = request.Field("rNewPassword");
  if (password != request.Field("rConfirmPassword")) return "The passwords differ";
  if (!IsSafe(password)) return "Use at least 6 characters";
  return {};
}

}  // namespace

Accounts::Accounts(Backend& backend)
    : Feature(backend),
      passwords(backend.runtime, backend.options.hashCost),
      codeMark(common::KeyedDigest(keyMark, backend.options.mailKey).substr(0, keyMarkLength) +
               '.') {
  RouteOpenLater("/account/create", &Accounts::Create);
  RouteOpenLater("/account/login", &Accounts::LogIn);
  RouteOpen("/account/forgot", &Accounts::Forgot);
  RouteOpenLater("/account/recover", &Accounts::Recover);
  Route("/google/login", &Accounts::LogInGuest);
  RefuseUnsaved("/google/login");

  RouteLoggedInLater("/account/changepass", std::bind_front(&Accounts::ChangePassword, this));
  RouteLoggedIn("/account/verifyemail", std::bind_front(&Accounts::VerifyEmail, this));
  // The server choice logs out with no link to the backend yet: its page ends the session as the
  // link's word at a log-out does.
  RouteLoggedIn("/account/logout", [this](Account& account, Request request) {
    CloseSession(account, request.Field("rTempId"));
    return Reply(Code::Ok);
  });
  RouteLoggedIn("/account/verifyrequest", [this](Account& account, Request) {
    return Mail(account, &Account::verificationCode);
  });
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

std::string_view Accounts::SessionOf(int accountId) const {
  const auto session = tempIds.find(accountId);
  return session == tempIds.end() ? std::string_view() : std::string_view(session->second);
}

void Accounts::CloseSession(const Account& account, std::string_view tempId) {
  if (!Holds(tempIds, account, tempId)) return;
  loggedOut[account.id] = tempIds.extract(account.id).mapped();
}

void Accounts::RouteOpen(std::string path, net::Json (Accounts::*page)(Request)) {
  RefuseUnsaved(path);
  backend.server.Route(std::move(path), this, std::bind_front(page, this));
}

void Accounts::RouteOpenLater(std::string path, void (Accounts::*page)(Request, const Answer&)) {
  RefuseUnsaved(path);
  backend.server.RouteLater(std::move(path), this,
                            [this, page](Request request, const net::LaterAnswer& reply) {
                              (this->*page)(request, Answer{reply});
                            });
}

void Accounts::RouteLoggedIn(std::string path, std::function<net::Json(Account&, Request)> page) {
  RouteLoggedInLater(std::move(path), [page = std::move(page)](Account& account, Request request,
                                                               const Answer& answer) {
    answer(page(account, request));
  });
}

void Accounts::RouteLoggedInLater(std::string path,
                                  std::function<void(Account&, Request, const Answer&)> page) {
  RefuseUnsaved(path);
  backend.server.RouteLater(
      std::move(path), this,
      [this, page = std::move(page)](Request request, const net::LaterAnswer& reply) {
        const Answer answer{reply};
        Account* account = Verify(request.Field("rEmail"), request.Field("rTempId"));
        if (account == nullptr) return answer(Reply(Code::Refused, "Please log in again"));
        page(*account, request, answer);
      });
}

void Accounts::RefuseUnsaved(const std::string& path) {
  backend.RefuseUnsavedPage(path, [] { return Reply(Code::Refused, unsavedNotice); });
}

// Clients send the password in "rUsername" too, so that field is never read. The address is taken
// when the hash is ready, so two requests for one address make one account.
void Accounts::Create(Request request, const Answer& answer) {
  std::string email = LowerAscii(Trim(request.Field("rEmail")));
  const std::string password = request.Field("rPassword");
  if (!IsEmail(email) || email.ends_with(guestDomain)) {
    return answer(Reply(Code::Refused, "Enter an address like you@example.com"));
  }
  if (const Account* known = backend.world.FindAccount(email)) {
    return AnswerTaken(*known, password, answer);
  }
  if (!IsSafe(password)) return answer(Reply(Code::UnsafePassword));
  const bool queued =
      passwords.Hash(password, answer.Later<std::string>([this, email = std::move(email), password,
                                                          answer](std::string hash) {
        if (hash.empty()) return answer(Reply(Code::Refused));
        if (const Account* known = backend.world.FindAccount(email)) {
          return AnswerTaken(*known, password, answer);
        }
        backend.world.AddAccount(email).passwordHash = std::move(hash);
        answer(Reply(Code::Ok));
      }));
  if (!queued) answer(Reply(Code::Refused, busy));
}

// A sign-up sent again, as after an answer that never reached its player or a restart, finds the
// account that its first made: with that account's password it is answered as the first was,
// rather than told that the address is taken by the player's own account. The check is a log-in's
// try, so that it guesses no faster than a log-in.
void Accounts::AnswerTaken(const Account& account, std::string_view password,
                           const Answer& answer) {
  Check(account, password, answer,
        [answer](bool right) { answer(Reply(right ? Code::Ok : Code::EmailTaken)); });
}

void Accounts::LogIn(Request request, const Answer& answer) {
  const Account* account = backend.world.FindAccount(request.Field("rUsername"));
  if (account == nullptr) return answer(Reply(Code::Refused));
  Check(*account, request.Field("rPassword"), answer,
        [this, email = account->email, answer](bool right) {
          const Account* known = backend.world.FindAccount(email);
          answer(right && known != nullptr ? Welcome(*known) : Reply(Code::Refused));
        });
}

bool Accounts::MayTry(const Account& account) {
  std::deque<double>& times = failedTries[account.id];
  while (!times.empty() && backend.runtime.Now() - times.front() > failedTryWindow) {
    times.pop_front();
  }
  if (times.size() >= mostFailedTries) return false;
  times.push_back(backend.runtime.Now());
  return true;
}

void Accounts::Tried(const Account& account, bool right) {
  std::deque<double>& times = failedTries[account.id];
  if (right && !times.empty()) times.pop_back();
}

void Accounts::Check(const Account& account, std::string_view password, const Answer& answer,
                     std::function<void(bool)> then) {
  if (account.passwordHash.empty()) return then(false);
  if (!MayTry(account)) {
    // Once a hold-up: a flood of guesses would otherwise fill the log with a line each.
    if (heldUp.insert(account.id).second) {
      backend.Log().Warn("Too many wrong passwords for {}: its tries wait a minute", account.email);
    }
    return then(false);
  }
  heldUp.erase(account.id);
  // A password set while the check ran makes the one checked no longer the account's: a log-in or
  // change with the old one must not outlast a reset that landed first.
  auto tried = answer.Later<bool>(
      [this, email = account.email, hash = account.passwordHash, then](bool right) {
        const Account* known = backend.world.FindAccount(email);
        if (known != nullptr) Tried(*known, right);
        then(right && known != nullptr && known->passwordHash == hash);
      });
  const bool queued =
      passwords.Verify(account.passwordHash, std::string(password), std::move(tried));
  // Not tried at all: the password may well be right, so the answer says why.
  if (!queued) {
    Tried(account, true);
    answer(Reply(Code::Refused, busy));
  }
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
  Account* account = backend.world.FindAccount(request.Field("fEmail"));
  const bool known = account != nullptr && !account->passwordHash.empty();
  return known ? Mail(*account, &Account::recoveryCode) : Reply(Code::Refused);
}

// A mistyped password spends no code. The right code is spent as the password lands, in the same
// commit, so that a restart while it is hashed loses neither, and it sets one password however
// often it is sent. A reset sent again, as after an answer that never reached its player or a
// restart, comes with the code that its first spent: with the password that the first set, it is
// answered as the first was, rather than told that its code is spent. The check is a log-in's try,
// so that it guesses no faster than a log-in.
void Accounts::Recover(Request request, const Answer& answer) {
  Account* account = backend.world.FindAccount(request.Field("rEmail"));
  if (account == nullptr) return answer(Reply(Code::Refused, wrongCode));
  if (const std::string_view problem = NewPasswordProblem(request); !problem.empty()) {
    return answer(Reply(Code::Refused, problem));
  }
  const std::string typed = request.Field("rCode");
  if (Expired(account->recoveryCode)) return answer(Reply(Code::Refused, expiredCode));
  if (!Redeem(account->recoveryCode, typed)) {
    if (!account->recoveryCode.digest.empty()) return answer(Reply(Code::Refused, wrongCode));
    return AnswerReset(*account, CodeDigest(typed), request.Field("rNewPassword"), answer);
  }
  // One who had the old password may hold a session: after a reset none is kept.
  if (!SetPassword(*account, request.Field("rNewPassword"), {}, answer,
                   account->recoveryCode.digest)) {
    answer(Reply(Code::Refused, busy));
  }
}

void Accounts::ChangePassword(Account& account, Request request, const Answer& answer) {
  // The request is gone by the time the check ends, so the answer keeps a copy.
  Check(account, request.Field("rPassword"), answer,
        [this, email = account.email, kept = net::HttpRequest(request), answer](bool right) {
          const Account* known = backend.world.FindAccount(email);
          if (known == nullptr) return answer(Reply(Code::WrongPassword));
          if (!right) {
            return AnswerChanged(*known, Trim(kept.Field("rTempId")), kept.Field("rNewPassword"),
                                 answer);
          }
          if (const std::string_view problem = NewPasswordProblem(kept); !problem.empty()) {
            return answer(Reply(Code::Refused, problem));
          }
          // The one who changed it stays in; another log-in, even one made while the hash ran,
          // ends.
          if (!SetPassword(*known, kept.Field("rNewPassword"),
                           std::string(Trim(kept.Field("rTempId"))), answer)) {
            answer(Reply(Code::Refused, busy));
          }
        });
}

// A change sent again, as after an answer that never reached its player, finds the password that
// its first set: from the session that made it, with that password, it is answered as the first
// was, rather than told that the old password is wrong. The check is a log-in's try, so that it
// guesses no faster than a log-in.
void Accounts::AnswerChanged(const Account& account, std::string_view tempId,
                             std::string_view password, const Answer& answer) {
  const auto last = changedBy.find(account.id);
  if (last == changedBy.end() || !common::SecretsEqual(last->second, tempId)) {
    return answer(Reply(Code::WrongPassword));
  }
  Check(account, password, answer,
        [answer](bool right) { answer(Reply(right ? Code::Ok : Code::WrongPassword)); });
}

void Accounts::AnswerReset(const Account& account, std::string_view code, std::string_view password,
                           const Answer& answer) {
  if (account.spentRecoveryCode.empty() || !common::SecretsEqual(account.spentRecoveryCode, code)) {
    return answer(Reply(Code::Refused, noCode));
  }
  Check(account, password, answer,
        [answer](bool right) { answer(right ? Reply(Code::Ok) : Reply(Code::Refused, noCode)); });
}

net::Json Accounts::VerifyEmail(Account& account, Request request) {
  if (Expired(account.verificationCode)) return Reply(Code::Refused, expiredCode);
  if (!Redeem(account.verificationCode, request.Field("rCode"))) {
    // A confirmation sent again, as after an answer that never reached its player, finds the
    // address confirmed by its first: it is answered as the first was. There is nothing to guess.
    if (account.verificationCode.digest.empty() && account.isconfirm) return Reply(Code::Ok);
    return Reply(Code::Refused, account.verificationCode.digest.empty() ? noCode : wrongCode);
  }
  // Spent in the commit of the confirmation that it brings: one that could not be saved puts the
  // code back with the address unconfirmed.
  account.isconfirm = true;
  account.verificationCode = {};
  return Reply(Code::Ok);
}

net::Json Accounts::Welcome(const Account& account) {
  return Reply(Code::Ok)
      .Set("email", account.email)
      .Set("tempId", OpenSession(account))
      .Set("isconfirm", account.isconfirm)
      .Set("drequest", account.drequest);
}

bool Accounts::SetPassword(const Account& account, std::string password, std::string kept,
                           const Answer& answer, std::string code) {
  // A copy sent while its first was hashed lands after it, and is answered as one sent later is.
  auto set = answer.Later<std::string>([this, email = account.email, password,
                                        kept = std::move(kept), answer, code = std::move(code),
                                        before = account.passwordHash](std::string hash) {
    Account* known = backend.world.FindAccount(email);
    if (hash.empty() || known == nullptr) return answer(Reply(Code::Refused));
    // A change was allowed by the password it replaces: once another has been set meanwhile, as
    // by a reset from a mailed code, it is allowed no more. A reset lands whatever was set.
    if (!kept.empty() && known->passwordHash != before) {
      return AnswerChanged(*known, kept, password, answer);
    }
    // Two resets sent at once with one code are both hashed: the one that lands second finds it
    // spent by the first, and is answered as done only if it brings the password that was set.
    if (!code.empty()) {
      if (!common::SecretsEqual(known->recoveryCode.digest, code)) {
        return AnswerReset(*known, code, password, answer);
      }
      known->recoveryCode = {};
      known->spentRecoveryCode = code;
    }
    known->passwordHash = std::move(hash);
    // Saved before any session ends: a password that the world put back, with its code, ends none.
    if (!backend.server.Settle()) return answer(Reply(Code::Refused, unsavedNotice));
    const auto gone = loggedOut.find(known->id);
    if (kept.empty() || (gone != loggedOut.end() && common::SecretsEqual(gone->second, kept))) {
      tempIds.erase(known->id);
      changedBy.erase(known->id);
    } else {
      tempIds[known->id] = kept;
      changedBy[known->id] = kept;
    }
    sessionsEnded.Emit(*known, kept);
    // Its owner has shown itself, by a mailed code or the old password: the guesses before
    // count no more.
    failedTries.erase(known->id);
    heldUp.erase(known->id);
    answer(Reply(Code::Ok));
  });
  return passwords.Hash(std::move(password), std::move(set));
}

// A new code voids the one before, which its owner may be typing: asked again within the minute, as
// by a second tap or by a stranger who knows the address, it is answered as mailed and nothing is
// written. Once the minute is past, a player whose mail went astray gets a new one.
net::Json Accounts::Mail(Account& account, MailedCode Account::* code) {
  const MailedCode& waiting = account.*code;
  const auto last = lastMailed.find({account.id, code == &Account::recoveryCode});
  if (!waiting.digest.empty() && !Expired(waiting) && last != lastMailed.end() &&
      backend.runtime.Now() - last->second < codeWait) {
    return Reply(Code::Ok);
  }
  const std::string sent = common::SecureToken(codeBytes);
  // Only its digest is kept: the world's file must not give it to whoever reads the file.
  account.*code = {.digest = CodeDigest(sent)};
  // Mailed once it is kept: a code that the world put back would open nothing.
  if (!backend.server.Settle()) return Reply(Code::Refused, unsavedNotice);
  lastMailed[{account.id, code == &Account::recoveryCode}] = backend.runtime.Now();
  backend.Log().Info("Mail for {}: your code is {}", account.email, sent);
  mailed.Emit(account, sent);
  return Reply(Code::Ok);
}

// A code of a few bytes is found from an unkeyed digest by trying them all: the world's file would
// give it to whoever reads the file.
std::string Accounts::CodeDigest(std::string_view typed) const {
  return codeMark + common::KeyedDigest(Trim(typed), backend.options.mailKey);
}

bool Accounts::Expired(const MailedCode& code) const {
  return !code.digest.empty() && !code.digest.starts_with(codeMark);
}

bool Accounts::Redeem(MailedCode& code, std::string_view typed) const {
  if (code.digest.empty()) return false;
  if (common::SecretsEqual(code.digest, CodeDigest(typed))) return true;
  if (++code.wrongTries >= mostWrongCodes) code = {};
  return false;
}

}  // namespace craterwind::practice
