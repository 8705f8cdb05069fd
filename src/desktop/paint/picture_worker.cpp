#include "desktop/paint/picture_worker.h"

#include "desktop/paint/svg.h"

namespace craterwind::desktop {

PictureWorker::PictureWorker(int threads) {
  for (int count = 0; count < std::max(threads, 1); ++count) {
    this->threads.emplace_back([this] { Work(); });
  }
}

PictureWorker::~PictureWorker() {
  {
    const std::scoped_lock lock(mutex);
    stopping = true;
    orders.clear();
  }
  wake.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void PictureWorker::Add(Order order) {
  {
    const std::scoped_lock lock(mutex);
    orders.push_back(std::move(order));
  }
  wake.notify_one();
}

std::vector<PictureWorker::Made> PictureWorker::TakeMade() {
  const std::scoped_lock lock(mutex);
  return std::exchange(made, {});
}

bool PictureWorker::AnyMade() const {
  const std::scoped_lock lock(mutex);
  return !made.empty();
}

void PictureWorker::Wait() {
  std::unique_lock lock(mutex);
  settled.wait(lock, [this] { return orders.empty() && busy == 0; });
}

void PictureWorker::Work() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || !orders.empty(); });
    if (stopping) return;
    Order order = std::move(orders.front());
    orders.pop_front();
    ++busy;
    lock.unlock();
    Bitmap bitmap;
    try {
      bitmap = RasteriseSvg(order.svg, order.size, order.width, order.height);
    } catch (const std::exception&) {
      // Out of memory or threads: an empty bitmap, rather than a frame that waits for ever.
      bitmap = Bitmap(order.width, order.height);
    }
    bitmap.Survey();
    lock.lock();
    made.push_back({order.ticket, std::move(bitmap)});
    --busy;
    if (orders.empty() && busy == 0) settled.notify_all();
  }
}

}  // namespace craterwind::desktop
