/*
 * Looks up, stores and clears one password through libsecret, running each blocking call on a
 * thread of its own. Fetch, Write and Remove hand their call to Begin, which first settles the
 * previous request through Finish, so requests never overlap and take effect in the order asked.
 * Read collects what an earlier Fetch found, or starts a look-up and waits for it.
 */
#include "desktop/keyring.h"

#include <chrono>
#include <filesystem>
#include <future>

#include <libsecret/secret.h>

namespace craterwind::desktop {
namespace {

constexpr std::chrono::seconds patience{2};
constexpr const char* profileKey = "profile";
constexpr SecretSchema schema{
    "craterwind.Password", SECRET_SCHEMA_NONE, {{profileKey, SECRET_SCHEMA_ATTRIBUTE_STRING}}};

// Where there is no session bus, asking for one would try to launch it.
bool HasSessionBus() {
  if (g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
  const char* folder = g_getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return folder != nullptr &&
         std::filesystem::exists(std::filesystem::path(folder) / "bus", ignored);
}

}  // namespace

struct Keyring::Request {
  ~Request() {
    g_clear_error(&error);
    g_object_unref(cancel);
  }

  GCancellable* cancel = g_cancellable_new();
  GError* error = nullptr;
  bool isLookUp = false;
  std::optional<std::string> found;
  std::future<void> done;
};

Keyring::Keyring(Logger log, std::string profile)
    : log(std::move(log)), profile(std::move(profile)) {}

Keyring::~Keyring() { Finish(); }

void Keyring::Fetch() {
  Begin([this](Request& lookUp) {
    char* password = secret_password_lookup_sync(&schema, lookUp.cancel, &lookUp.error, profileKey,
                                                 profile.c_str(), nullptr);
    // Null means no entry or a failure; only a failure also sets the error, which Finish logs.
    if (password != nullptr) lookUp.found = password;
    secret_password_free(password);
  });
  if (request != nullptr) request->isLookUp = true;
}

bool Keyring::Fetching() const {
  return request != nullptr &&
         request->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::optional<std::string> Keyring::Read() {
  // A pending Write or Remove has no password to give, so Fetch waits it out and then looks up.
  // Each of the two waits has its own patience: 2 + 2 = 4 seconds before the second is cancelled.
  if (request == nullptr || !request->isLookUp) Fetch();
  return Finish();
}

void Keyring::Write(const std::string& newPassword) {
  // The password is copied, as the caller's string may be gone before the thread reads it.
  Begin([this, newPassword](Request& store) {
    secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, "Craterwind",
                               newPassword.c_str(), store.cancel, &store.error, profileKey,
                               profile.c_str(), nullptr);
  });
}

void Keyring::Remove() {
  Begin([this](Request& clear) {
    secret_password_clear_sync(&schema, clear.cancel, &clear.error, profileKey, profile.c_str(),
                               nullptr);
  });
}

void Keyring::Begin(std::function<void(Request&)> work) {
  Finish();
  if (!HasSessionBus()) return;
  request = std::make_unique<Request>();
  request->done = std::async(std::launch::async, std::move(work), std::ref(*request));
}

std::optional<std::string> Keyring::Finish() {
  if (request == nullptr) return std::nullopt;
  const std::unique_ptr<Request> last = std::move(request);
  if (last->done.wait_for(patience) != std::future_status::ready) {
    g_cancellable_cancel(last->cancel);
  }
  // Even a cancelled call must return before `last` goes, because the thread still uses its
  // cancellable and error.
  last->done.wait();
  if (last->error != nullptr) log.Warn("The secret service failed: {}", last->error->message);
  return last->found;
}

}  // namespace craterwind::desktop
