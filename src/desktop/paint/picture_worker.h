// Rasterises pictures on threads of its own, so that no frame waits for a large one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/paint/bitmap.h"

namespace craterwind::desktop {

class PictureWorker {
 public:
  // A picture's drawing with its parameters filled in, and the size of the bitmap to make.
  struct Order {
    std::uint64_t ticket = 0;
    std::string svg;
    Vec2 size;  // the picture's own, in its units
    int width = 0;
    int height = 0;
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
  bool AnyMade() const;
  // Until nothing is queued or being made.
  void Wait();

 private:
  void Work();

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable settled;
  std::deque<Order> orders;
  std::vector<Made> made;
  int busy = 0;
  bool stopping = false;
  std::vector<std::thread> threads;
};

}  // namespace craterwind::desktop
