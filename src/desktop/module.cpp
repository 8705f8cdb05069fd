#include "desktop/module.h"

#include <memory>
#include <string>
#include <utility>

#include <SDL.h>

#include "desktop/keyring.h"

namespace craterwind::desktop {
namespace {

class DesktopDevice : public Device {
 public:
  explicit DesktopDevice(Logger log) : log(std::move(log)) {}

  void KeepAwake(bool awake) override {
    awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
  }

  std::string Clipboard() override {
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text != nullptr ? text.get() : "";
  }

  void SetClipboard(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

  // A frame that waits for a scene's work stutters, and its loading screen with it.
  bool WorksOffFrame() const override { return true; }

 private:
  // SDL hands the address to xdg-open as one argument; no shell sees it.
  void Browse(const std::string& address) override {
    if (SDL_OpenURL(address.c_str()) != 0) log.Warn("Cannot open a link: {}", SDL_GetError());
  }

  Logger log;
};

}  // namespace

void Install(Runtime& runtime, const std::string& profile) {
  runtime.Provide<Device, DesktopDevice>(runtime.Log());
  runtime.Provide<CredentialStore, Keyring>(runtime.Log(), profile);
}

}  // namespace craterwind::desktop
