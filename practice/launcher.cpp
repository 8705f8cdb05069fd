#include "practice/launcher.h"

#include <cstdio>

#include "engine/core/files.h"
#include "practice/features/configuration.h"

namespace craterwind::practice {
namespace {

constexpr int seats = 12;

std::string InvitationFile(const std::string& folder) { return folder + "/invitation"; }

std::unique_ptr<FileLock> TrySeat(const std::string& folder, int seat) {
  auto lock = std::make_unique<FileLock>(fmt::format("{}/player{}.lock", folder, seat));
  return lock->Held() ? std::move(lock) : nullptr;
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

  arguments.insert(arguments.end(), {"--config-url", invitation.configUrl, "--socket-port",
                                     std::to_string(invitation.port), "--profile",
                                     fmt::format("{}{}", profileStem, number)});
  process = std::make_unique<ChildProcess>(
      Command{.program = std::move(program),
              .arguments = std::move(arguments),
              .environment = {{"CRATERWIND_CONFIG_PASSWORD", invitation.configPassword},
                              {"CRATERWIND_WEB_PASSWORD", invitation.webPassword},
                              {"CRATERWIND_GUEST_TOKEN", invitation.guestToken}}});
}

bool LaunchedClient::AnyRunning(const std::string& folder) {
  // From the last, so that this look seldom holds the seat that a new launcher is about to take.
  for (int seat = seats; seat >= 1; --seat) {
    if (!TrySeat(folder, seat)) return true;
  }
  return false;
}

}  // namespace craterwind::practice
