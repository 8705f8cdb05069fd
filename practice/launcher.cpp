#include "practice/launcher.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/secrets.h"
#include "engine/core/files.h"
#include "engine/core/text.h"
#include "practice/features/configuration.h"

namespace craterwind::practice {
namespace {

constexpr int seats = 12;

std::string InvitationFile(const std::string& folder) { return folder + "/invitation"; }

std::string SeatFile(const std::string& folder, int seat) {
  return fmt::format("{}/player{}.lock", folder, seat);
}

// The secret of a profile's guest, kept in the world's folder as well as in the client's own:
// a client that cannot keep its own, as in a configuration folder that cannot be written, would
// bring a new one to each start, and the guest that the first opened would refuse it.
std::string GuestSecret(const std::string& folder, const std::string& profile) {
  constexpr std::size_t secretLength = 64;
  const std::string path = fmt::format("{}/{}.guest", folder, profile);
  std::string secret(Trim(ReadFile(path).value_or("")));
  if (secret.size() == secretLength) return secret;
  secret = common::SecureToken(secretLength / 2);
  try {
    ReplaceFile(path, secret + '\n');
  } catch (const std::exception&) {  // it still serves this start
  }
  return secret;
}

std::unique_ptr<FileLock> TrySeat(const std::string& folder, int seat) {
  auto lock = std::make_unique<FileLock>(SeatFile(folder, seat));
  return lock->Held() ? std::move(lock) : nullptr;
}

// On the loopback address, as the backend listens.
bool IsFree(int port) {
  if (!std::in_range<std::uint16_t>(port) || port == 0) return false;
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const int on = 1;
  setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{.sin_family = AF_INET,
                      .sin_port = htons(static_cast<std::uint16_t>(port)),
                      .sin_addr = {.s_addr = htonl(INADDR_LOOPBACK)}};
  const bool free = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return free;
}

}  // namespace

Invitation Invitation::To(const Backend& backend) {
  const Secrets& secrets = backend.options.secrets;
  return {.configUrl = backend.Get<Configuration>().Url(),
          .port = backend.server.Port(),
          .configPassword = secrets.configPassword,
          .webPassword = secrets.webPassword,
          .guestToken = secrets.guestToken};
}

std::optional<Invitation> Invitation::Read(const std::string& folder) {
  const auto json = net::Json::Parse(ReadFile(InvitationFile(folder)).value_or(""));
  if (!json) return std::nullopt;
  return net::FromJson<Invitation>(*json);
}

void Invitation::TakeUpLeftOpen(const std::string& folder, BackendOptions& options) {
  const std::optional<Invitation> last = Read(folder);
  if (!last || !LaunchedClient::AnyRunning(folder)) return;
  options.secrets = {.configPassword = last->configPassword,
                     .webPassword = last->webPassword,
                     .guestToken = last->guestToken};
  // Should another program have it now, the windows cannot be reached there, and any will do.
  if (options.port == 0 && IsFree(last->port)) options.port = last->port;
}

void Invitation::Withdraw(const std::string& folder) {
  std::remove(InvitationFile(folder).c_str());
  RemoveDrafts(InvitationFile(folder));
}

void Invitation::Post(const std::string& folder) const {
  ReplaceFile(InvitationFile(folder), net::Json(*this).Dump());
}

LaunchedClient::LaunchedClient(const std::string& folder, const Invitation& invitation,
                               std::vector<std::string> arguments, std::string_view profileStem,
                               std::string program) {
  int number = 0;
  while (!seat && number < seats) seat = TrySeat(folder, ++number);
  if (!seat) Fail("all {} players are already playing", seats);

  const std::string profile = fmt::format("{}{}", profileStem, number);
  arguments.insert(arguments.end(), {"--config-url", invitation.configUrl, "--socket-port",
                                     std::to_string(invitation.port), "--profile", profile});
  process = std::make_unique<ChildProcess>(
      Command{.program = std::move(program),
              .arguments = std::move(arguments),
              .environment = {{"CRATERWIND_CONFIG_PASSWORD", invitation.configPassword},
                              {"CRATERWIND_WEB_PASSWORD", invitation.webPassword},
                              {"CRATERWIND_GUEST_TOKEN", invitation.guestToken},
                              {"CRATERWIND_GUEST_SECRET", GuestSecret(folder, profile)}}});
}

bool LaunchedClient::AnyRunning(const std::string& folder) {
  // From the last, so that this look seldom holds the seat that a new launcher is about to take.
  // A seat that was never taken has no file, and the look makes none.
  for (int seat = seats; seat >= 1; --seat) {
    if (std::filesystem::exists(SeatFile(folder, seat)) && !TrySeat(folder, seat)) return true;
  }
  return false;
}

}  // namespace craterwind::practice
