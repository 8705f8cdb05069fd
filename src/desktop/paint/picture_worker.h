// Rasterises pictures and lines of text on threads of its own, so that no frame waits for a large
// picture or a screen full of text.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/paint/bitmap.h"
#include "engine/draw/draw_list.h"

namespace craterwind::desktop {

class PictureWorker {
 public:
  // A picture's drawing with its parameters filled in, and the size of the bitmap to make.
  struct Drawing {
    std::string svg;
    Vec2 size;  // the picture's own, in its units
    int width = 0;
    int height = 0;
  };
  // A line of text, made as Fonts::Render makes it; `font.size` is in pixels.
  struct Line {
    std::string text;
    Font font;
    Color color;
    Color outline;
  };
  struct Order {
    std::uint64_t ticket = 0;
    std::variant<Drawing, Line> what;
    // Named ahead of being shown: made only when nothing that a frame lacks is waiting, and not
    // counted as Busy, so that no frame waits for it.
    bool ahead = false;
  };
  // Surveyed, so that it can go into a cache as it is.
  struct Made {
    std::uint64_t ticket = 0;
    Bitmap bitmap;
  };

  explicit PictureWorker(int threads);
  // Drops what is still queued and waits for what is being made.
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  void Add(Order order);
  // What has been finished since the last call, in the order it was finished.
  std::vector<Made> TakeMade();
  // Whether some of what was added, but for what is made ahead, is still queued or being made.
  bool Busy() const;
  // Until nothing is queued or being made, what is made ahead included.
  void Wait();
  // Until Busy is not, or that time; returns whether it is not. What is made ahead is not waited
  // for: a frame that lacked pictures waits only for them.
  bool WaitUntil(std::chrono::steady_clock::time_point time);

 private:
  void Work();
  bool Lacked() const { return !orders.empty() || busy > 0; }
  bool Settled() const { return !Lacked() && ahead.empty() && busyAhead == 0; }

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable settled;
  std::deque<Order> orders;
  std::deque<Order> ahead;
  std::vector<Made> made;
  int busy = 0;
  int busyAhead = 0;
  bool stopping = false;
  std::vector<std::thread> threads;
};

}  // namespace craterwind::desktop
