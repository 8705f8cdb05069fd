/*
 * Worker threads take orders from two queues, rasterise them and leave each bitmap with its ticket
 * to be collected. One mutex guards the queues, the counts and the results, and is let go while a
 * bitmap is made. Of the two conditions, one wakes threads for work and the other tells waiting
 * callers that nothing a frame lacks remains.
 */
#include "desktop/paint/picture_worker.h"

#include <optional>

#include "desktop/paint/fonts.h"
#include "desktop/paint/svg.h"

namespace craterwind::desktop {
namespace {

// Each thread has type of its own, made when it is first asked for a line: FreeType's faces and
// HarfBuzz's fonts are not to be shared between threads.
class Maker {
 public:
  Bitmap operator()(const PictureWorker::Drawing& drawing) {
    try {
      return RasteriseSvg(drawing.svg, drawing.size, drawing.width, drawing.height);
    } catch (const std::exception&) {
      // Out of memory or threads: an empty bitmap, rather than a frame that waits for ever.
      return Bitmap(drawing.width, drawing.height);
    }
  }

  Bitmap operator()(const PictureWorker::Line& line) {
    try {
      if (!fonts) fonts.emplace();
      return fonts->Render(line.text, line.font, line.color, line.outline);
    } catch (const std::exception&) {
      return Bitmap(1, 1);
    }
  }

 private:
  std::optional<Fonts> fonts;
};

}  // namespace

PictureWorker::PictureWorker(int threads) {
  // At least one thread, even for 0 or less, or no order would ever be made.
  for (int count = 0; count < std::max(threads, 1); ++count) {
    this->threads.emplace_back([this] { Work(); });
  }
}

PictureWorker::~PictureWorker() {
  {
    const std::scoped_lock lock(mutex);
    // Set under the lock, so that a thread between its check and its sleep cannot miss the wake.
    stopping = true;
    orders.clear();
    ahead.clear();
  }
  wake.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void PictureWorker::Add(Order order) {
  {
    const std::scoped_lock lock(mutex);
    (order.ahead ? ahead : orders).push_back(std::move(order));
  }
  wake.notify_one();
}

std::vector<PictureWorker::Made> PictureWorker::TakeMade() {
  const std::scoped_lock lock(mutex);
  return std::exchange(made, {});
}

bool PictureWorker::Busy() const {
  const std::scoped_lock lock(mutex);
  return Lacked();
}

void PictureWorker::Wait() {
  std::unique_lock lock(mutex);
  settled.wait(lock, [this] { return Settled(); });
}

bool PictureWorker::WaitUntil(std::chrono::steady_clock::time_point time) {
  std::unique_lock lock(mutex);
  return settled.wait_until(lock, time, [this] { return !Lacked(); });
}

void PictureWorker::Work() {
  Maker maker;
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || !orders.empty() || !ahead.empty(); });
    if (stopping) return;
    std::deque<Order>& queue = orders.empty() ? ahead : orders;
    Order order = std::move(queue.front());
    queue.pop_front();
    int& working = order.ahead ? busyAhead : busy;
    // Counted before the lock is let go: the order has left its queue, and if no count showed it
    // either, a waiter would return too early.
    ++working;
    lock.unlock();
    Bitmap bitmap = std::visit(maker, order.what);
    bitmap.Survey();
    lock.lock();
    made.push_back({order.ticket, std::move(bitmap)});
    --working;
    // Told even while work ahead remains, for WaitUntil needs no more; Wait checks Settled again
    // and sleeps on.
    if (!Lacked()) settled.notify_all();
  }
}

}  // namespace craterwind::desktop
