// The outside account service that a player may log in with instead of a password.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace craterwind::session {

struct ProviderIdentity {
  std::string token;
  std::string userId;
  std::string email;
};

struct ProviderResult {
  enum class Kind { Failed, Cancelled, SignedIn };
  Kind kind = Kind::Failed;
  ProviderIdentity identity;
};

// A service. This one is the desktop's, where no provider is installed: every sign-in fails.
class IdentityProvider {
 public:
  struct Request {
    std::string webClientId;
    bool silent = false;  // without asking the player
  };
  // Called once, on the frame loop.
  using Finished = std::function<void(const ProviderResult&)>;

  virtual ~IdentityProvider() = default;

  // The text of the button that signs in with it.
  virtual std::string Caption() const { return "Sign in with Google"; }
  virtual void SignIn(const Request& /*request*/, const Finished& finished) { finished({}); }
  virtual void SignOut() {}
  // Also withdraws this program's access to the account.
  virtual void Disconnect() {}
};

// Vouches for one guest, with the practice backend's invitation and the secret of this machine's
// guest, which the backend asks of it from its first log-in on.
class PracticeProvider final : public IdentityProvider {
 public:
  PracticeProvider(const std::string& invitation, const std::string& guestName,
                   const std::string& machineSecret)
      : guest{invitation + '.' + machineSecret, guestName, guestName + "@guest.invalid"} {}

  std::string Caption() const override { return "Play as Guest"; }
  void SignIn(const Request& /*request*/, const Finished& finished) override {
    finished({ProviderResult::Kind::SignedIn, guest});
  }

 private:
  ProviderIdentity guest;
};

}  // namespace craterwind::session
