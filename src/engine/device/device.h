// What the game asks of the machine that it runs on. The defaults keep everything in memory, which
// is what tests and the battle server want; the desktop layer overrides them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace craterwind::inline engine {

class Device {
 public:
  virtual ~Device() = default;

  // Opens an http or https address in the browser; refuses any other.
  bool OpenLink(const std::string& address);
  virtual void Vibrate() {}
  virtual void KeepAwake(bool /*awake*/) {}
  virtual bool HasKeyboard() const { return true; }
  // Whether long work that a new scene asks for, such as painting its ground, may be done on other
  // threads while its first frames go on. Tests and the battle server want it done at once, on
  // the turn that asks for it, so that every run takes the same turns.
  virtual bool WorksOffFrame() const { return false; }
  virtual std::string Clipboard() { return clipboard; }
  virtual void SetClipboard(const std::string& text) { clipboard = text; }

 private:
  virtual void Browse(const std::string& /*address*/) {}
  std::string clipboard;
};

// The protected store of the one remembered password. Where there is none, it is not remembered.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // A store may be slow, or ask the player to unlock it. Read does not wait once a Fetch has ended.
  virtual void Fetch() {}
  virtual bool Fetching() const { return false; }
  virtual std::optional<std::string> Read() { return password; }
  virtual void Write(const std::string& newPassword) { password = newPassword; }
  virtual void Remove() { password.reset(); }

 private:
  std::optional<std::string> password;
};

}  // namespace craterwind::inline engine
