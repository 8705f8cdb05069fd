// A file with one line for each frame shown, in which to find hitches and the frame rate.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "desktop/render/card.h"
#include "engine/core/error.h"

namespace craterwind::desktop {

// A line holds when the frame began and when it was shown, in seconds of the machine's monotonic
// clock, then the scene and the pixels sent to the display (0 for a frame that showed what the last
// one did). A frame drawn by the card adds its draw calls and its uploads of pictures, lines of
// text, whole buffers and parts of buffers. A frame that the window did not show, as it waits for
// pictures or for a scene's first turn to be drawn, ends when its work did, sends nothing, and says
// "held" last.
class FrameLog {
 public:
  using Clock = std::chrono::steady_clock;

  // Without a path it writes nothing.
  explicit FrameLog(const std::string& path) {
    if (path.empty()) return;
    file.open(path);
    if (!file) Fail("cannot write {}", path);
  }

  void Write(Clock::time_point began, std::string_view scene, std::int64_t pixels,
             bool held = false, const CardCounts* counts = nullptr) {
    if (!file.is_open()) return;
    file << fmt::format("{:.6f} {:.6f} {} {}", Seconds(began), Seconds(Clock::now()), scene,
                        pixels);
    if (counts != nullptr) {
      file << fmt::format(" {} {} {} {} {}", counts->draws, counts->pictures, counts->lines,
                          counts->buffers, counts->bufferParts);
    }
    file << (held ? " held\n" : "\n") << std::flush;
  }

 private:
  static double Seconds(Clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
  }

  std::ofstream file;
};

}  // namespace craterwind::desktop
