// Starts clients for a practice backend, and lets further ones on this machine find it.
//
// The backend holds "backend.lock" in its folder and leaves its address and secrets in
// "invitation", which only this user can read. Each client's launcher holds "player<N>.lock", and N
// names the client's profile, so the second window always has the second player's settings and
// guest; "<profile>.guest" keeps that guest's secret for a client that cannot keep its own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "practice/backend.h"
#include "practice/child_process.h"
#include "practice/file_lock.h"

namespace craterwind::practice {

// All that a client needs to reach one run of the backend.
struct Invitation {
  std::string configUrl;
  int port = 0;
  std::string configPassword;
  std::string webPassword;
  std::string guestToken;
  CRATERWIND_KEYS(configUrl, port, configPassword, webPassword, guestToken);

  static Invitation To(const Backend& backend);
  static std::optional<Invitation> Read(const std::string& folder);
  // A run that was cut short leaves its invitation behind, and its windows waiting on the title
  // with its secrets and port. While any is open, the next run takes them up (the port only when
  // none is asked for and it is free), so that the windows get in again at their next try.
  static void TakeUpLeftOpen(const std::string& folder, BackendOptions& options);
  static void Withdraw(const std::string& folder);
  void Post(const std::string& folder) const;
};

// A running client, with the first profile of that stem that no other is using: "player1".
class LaunchedClient {
 public:
  // `program` is the client beside this program, or another build's by its absolute path.
  LaunchedClient(const std::string& folder, const Invitation& invitation,
                 std::vector<std::string> arguments, std::string_view profileStem,
                 std::string program = "craterwind");

  std::optional<int> ExitCode() { return process->ExitCode(); }
  int ProcessId() const { return process->Id(); }
  // Whether any launcher has a client running.
  static bool AnyRunning(const std::string& folder);

 private:
  std::unique_ptr<FileLock> seat;
  std::unique_ptr<ChildProcess> process;
};

}  // namespace craterwind::practice
