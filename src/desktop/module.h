// Runs a client in a window, with the machine's sound, clipboard, browser and secret service.
#pragma once

#include <string>

#include "desktop/render/drawing.h"
#include "engine/scene/runtime.h"

namespace craterwind::desktop {

// Provides the real Device and that profile's CredentialStore. Call it before InstallEngine.
void Install(Runtime& runtime, const std::string& profile);

struct WindowOptions {
  std::string title = "Craterwind";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // F11 switches
  bool mute = false;
  Drawing drawing = Drawing::Automatic;
  std::string frameLog;  // a file for the FrameLog, or empty
};

// Steps the runtime at its frame rate and shows it, until it quits, the window is closed, or the
// process gets SIGINT or SIGTERM. Throws when no window can be opened.
void Run(Runtime& runtime, const WindowOptions& options = {});

}  // namespace craterwind::desktop
