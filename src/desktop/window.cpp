#include "desktop/window.h"

#include <string_view>

#include "desktop/surface.h"
#include "engine/core/error.h"

namespace craterwind::desktop {
namespace {

constexpr int leastWidth = 640;
constexpr int leastHeight = 360;
// An area at least this large is copied in bands on several threads: a whole frame is, the parts
// that a quiet screen changes are not worth waking them for.
constexpr int leastBandedPixels = 1024 * 512;

// Whether the window's pixels are laid out as a frame's are, so that its rows can be copied as
// they are, on any thread. SDL's blit would copy them the same, but on one thread only.
bool LikeAFrame(const SDL_Surface& screen) {
  return screen.format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(&screen) &&
         screen.pitch % sizeof(Pixel) == 0;
}

}  // namespace

Window::Video::Video() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Else an input method's composition of more than ten or so characters comes in pieces.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("cannot open a window: {}", SDL_GetError());
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  // Without a display SDL settles for a window that nobody can see.
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    Stop();
    Fail("cannot open a window: there is no display");
  }
  // X11 takes pixels as they are. Sending them through OpenGL, as SDL would, costs time and memory.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

Window::Window(const WindowOptions& options) : window(nullptr, SDL_DestroyWindow) {
  const auto open = [&](Uint32 flags) {
    window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                  SDL_WINDOW_RESIZABLE | flags));
  };
  // SDL's renderer draws through OpenGL. Where there is none, the painter draws.
  if (options.drawing != Drawing::Painter) open(SDL_WINDOW_OPENGL);
  if (window == nullptr) open(0);
  if (window == nullptr) Fail("cannot open a window: {}", SDL_GetError());
  SDL_SetWindowMinimumSize(window.get(), leastWidth, leastHeight);
  if (options.fullscreen) ToggleFullscreen();
}

bool Window::Pump(Input& input, std::optional<Rect> field) {
  const bool typing = field.has_value();
  if (typing && SDL_IsTextInputActive() == SDL_FALSE) {
    SDL_StartTextInput();
    typingArea.reset();
  }
  // Told again whenever the field moves, as it does when the window is resized.
  if (typing && typingArea != Area::Nearest(*field)) {
    typingArea = Area::Nearest(*field);
    const SDL_Rect rect{typingArea->left, typingArea->top, typingArea->Width(),
                        typingArea->Height()};
    SDL_SetTextInputRect(&rect);
  }
  stirred = false;
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    stirred = true;
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT) {
      damaged = true;
      resized |= event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 event.window.event == SDL_WINDOWEVENT_RESIZED;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
      ToggleFullscreen();
    }
    // Text input stays on, so that nothing typed right after a click is lost, until an input method
    // starts to swallow the keys that steer the fighter.
    const bool composing = (event.type == SDL_TEXTEDITING && event.edit.text[0] != '\0') ||
                           event.type == SDL_TEXTEDITING_EXT;
    if (composing && !typing) SDL_StopTextInput();
    if (auto translated = reader.Read(event, input.window)) input.Post(std::move(*translated));
    if (event.type == SDL_TEXTEDITING_EXT) SDL_free(event.editExt.text);
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window.get(), &width, &height);
  input.window = {static_cast<float>(width), static_cast<float>(height)};
  return true;
}

bool Window::Visible() const {
  return (SDL_GetWindowFlags(window.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

// SDL makes the window's pixels anew, blank, when it has been resized, and may give them the same
// address, so a resize counts as their loss whatever the address.
std::optional<Window::Canvas> Window::TakeCanvas() {
  SDL_Surface* screen = SDL_GetWindowSurface(window.get());
  if (screen == nullptr || !LikeAFrame(*screen)) {
    canvas = nullptr;
    return std::nullopt;
  }
  const bool kept = screen->pixels == canvas && !resized;
  canvas = screen->pixels;
  resized = false;
  return Canvas{
      .pixels = Bitmap::Borrowed(static_cast<Pixel*>(screen->pixels), screen->w, screen->h,
                                 screen->pitch / static_cast<int>(sizeof(Pixel))),
      .kept = kept};
}

void Window::Stage(const Bitmap& frame, std::span<const Area> changed) {
  rects.clear();
  if (changed.empty() && !damaged) return;
  SDL_Surface* screen = SDL_GetWindowSurface(window.get());
  if (screen == nullptr) {
    damaged = true;
    return;
  }
  if (damaged || screen->w != frame.Width() || screen->h != frame.Height()) {
    rects.push_back({0, 0, frame.Width(), frame.Height()});
  } else {
    for (const Area area : changed) {
      rects.push_back({area.left, area.top, area.Width(), area.Height()});
    }
  }
  damaged = false;
  if (frame.Borrowed() == screen->pixels && screen->w == frame.Width() &&
      screen->h == frame.Height()) {
    return;
  }
  const Surface view = ViewOf(frame);
  if (view == nullptr) {
    damaged = true;
    rects.clear();
    return;
  }
  for (const SDL_Rect rect : rects) Copy(frame, view.get(), rect, screen);
}

void Window::Send() {
  if (rects.empty()) return;
  damaged |=
      SDL_UpdateWindowSurfaceRects(window.get(), rects.data(), static_cast<int>(rects.size())) != 0;
  rects.clear();
}

std::int64_t Window::StagedPixels() const {
  std::int64_t pixels = 0;
  for (const SDL_Rect& rect : rects) pixels += std::int64_t{rect.w} * rect.h;
  return pixels;
}

// The first update of the window is the slow one, as the display first takes in its memory: done
// before the first frame, it does not make that frame long.
void Window::Prepare() {
  SDL_Surface* screen = SDL_GetWindowSurface(window.get());
  if (screen == nullptr) return;
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window.get());
}

void Window::Copy(const Bitmap& frame, SDL_Surface* from, SDL_Rect rect, SDL_Surface* screen) {
  const Area area = Area{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h}
                        .Within(frame.Whole())
                        .Within({0, 0, screen->w, screen->h});
  if (!LikeAFrame(*screen) || area.Empty()) {
    SDL_Rect onto = rect;
    damaged |= SDL_BlitSurface(from, &rect, screen, &onto) != 0;
    return;
  }
  const auto copyRows = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      Pixel* row = static_cast<Pixel*>(screen->pixels) +
                   std::ptrdiff_t{y} * screen->pitch / std::ptrdiff_t{sizeof(Pixel)};
      std::copy_n(frame.Row(y) + area.left, area.Width(), row + area.left);
    }
  };
  if (copiers != nullptr && area.Width() * area.Height() >= leastBandedPixels) {
    copiers->Split(area, copyRows);
  } else {
    copyRows(area.top, area.bottom);
  }
}

void Window::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace craterwind::desktop
