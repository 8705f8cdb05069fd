// The remembered password, kept by the desktop's secret service.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/device/device.h"

namespace craterwind::desktop {

// Without a service nothing is remembered. Requests run on a thread, one after the other; one that
// keeps the game waiting for more than a moment is given up.
class Keyring : public CredentialStore {
 public:
  // Each profile has an entry of its own.
  Keyring(Logger log, std::string profile);
  Keyring(const Keyring&) = delete;
  Keyring& operator=(const Keyring&) = delete;
  ~Keyring() override;

  void Fetch() override;
  bool Fetching() const override;
  std::optional<std::string> Read() override;
  void Write(const std::string& newPassword) override;
  void Remove() override;

 private:
  struct Request;

  void Begin(std::function<void(Request&)> work);
  // Waits for the request under way, and returns the password that it found.
  std::optional<std::string> Finish();

  Logger log;
  const std::string profile;
  std::unique_ptr<Request> request;
};

}  // namespace craterwind::desktop
