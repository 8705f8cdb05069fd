// The game's one window: frames go out through it, and the player's input comes in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <SDL.h>

#include "desktop/event_reader.h"
#include "desktop/module.h"
#include "desktop/paint/band_workers.h"
#include "desktop/paint/bitmap.h"

namespace craterwind::desktop {

class Window {
 public:
  explicit Window(const WindowOptions& options);

  // Posts what the player did, and tells `input` the window's size. `field` is where the field that
  // has the keyboard lies, in window pixels, if one has it: an input method opens its candidates
  // beside it. Returns false once the program is asked to end.
  bool Pump(Input& input, std::optional<Rect> field);
  // Where the input method was last told that typing goes.
  std::optional<Area> TypingArea() const { return typingArea; }
  // Whether the last Pump met any event, from the player or about the window.
  bool Stirred() const { return stirred; }
  bool Visible() const;
  // The window's own pixels, as a frame to paint in place, so that it need not be copied there:
  // none where SDL has none or lays them out otherwise than a frame. `kept` is whether they are
  // the pixels taken last and still hold what was painted into them: a resize makes new ones.
  // They last until the next Pump. A send returns once the display has taken them, so a frame
  // painted after it never shows half done.
  struct Canvas {
    Bitmap pixels;
    bool kept = false;
  };
  std::optional<Canvas> TakeCanvas();
  // Copies the changed areas of the frame into the window's pixels, or all of it if the window has
  // lost it, for `Send` to send; a frame painted into its canvas needs no copy. A frame staged as
  // soon as it is painted and sent when it is due reaches the display at the same time in its
  // period, however much of it changed.
  void Stage(const Bitmap& frame, std::span<const Area> changed);
  void Send();
  // The pixels that Send would send.
  std::int64_t StagedPixels() const;
  // Makes the window's pixels and sends them once, black, for a painter: at a large size that is
  // tens of milliseconds that the first frame would otherwise take. A card draws in its own way.
  void Prepare();
  // From now on a large area is copied into the window in bands, on the workers' threads. They must
  // outlive the window.
  void CopyOnThreads(BandWorkers& workers) { copiers = &workers; }
  // Whether the window has lost what it showed, since the last call: a card must show it again.
  bool TakeDamage() { return std::exchange(damaged, false); }
  SDL_Window* Handle() const { return window.get(); }

 private:
  // SDL, started with video. It also turns SIGINT and SIGTERM into a request to end. Video may
  // already run for drawing offscreen, which it then leaves running.
  struct Video {
    Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video() { Stop(); }
    static void Stop() {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      if (SDL_WasInit(0) == 0) SDL_Quit();
    }
  };

  void ToggleFullscreen();
  void Copy(const Bitmap& frame, SDL_Surface* from, SDL_Rect rect, SDL_Surface* screen);

  Video video;
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window;
  EventReader reader;
  bool stirred = false;
  bool damaged = true;
  std::optional<Area> typingArea;
  // The pixels of the last canvas, and whether SDL may have made the window's anew since.
  const void* canvas = nullptr;
  bool resized = true;
  // Those staged and not yet sent.
  std::vector<SDL_Rect> rects;
  BandWorkers* copiers = nullptr;
};

}  // namespace craterwind::desktop
