#include "desktop/paint/band_workers.h"

#include <algorithm>
#include <utility>

namespace craterwind::desktop {
namespace {

// More bands than threads even out the threads' shares, as some rows cost more than others;
// thinner bands would repeat what each band costs to begin, such as walking a frame's strokes,
// more often than it is worth.
constexpr int bandsAThread = 3;
constexpr int leastBandRows = 16;

}  // namespace

BandWorkers::BandWorkers(int helpers) {
  for (int count = 0; count < helpers; ++count) threads.emplace_back([this] { Work(); });
}

BandWorkers::~BandWorkers() {
  {
    const std::scoped_lock lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void BandWorkers::Split(Area area, const std::function<void(int top, int bottom)>& work) {
  if (area.Empty()) return;
  std::unique_lock lock(mutex);
  job = {&work, area, std::clamp(area.Height() / leastBandRows, 1, Threads() * bandsAThread)};
  nextBand = 0;
  unfinished = job.bands;
  failure = nullptr;
  wake.notify_all();
  TakeBands(lock);
  finished.wait(lock, [this] { return unfinished == 0; });
  if (failure != nullptr) std::rethrow_exception(std::exchange(failure, nullptr));
}

void BandWorkers::Work() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || nextBand < job.bands; });
    if (stopping) return;
    TakeBands(lock);
  }
}

void BandWorkers::TakeBands(std::unique_lock<std::mutex>& lock) {
  while (nextBand < job.bands) {
    const Job taken = job;
    const int band = nextBand++;
    lock.unlock();
    const int height = taken.area.Height();
    const int top = taken.area.top + height * band / taken.bands;
    const int bottom = taken.area.top + height * (band + 1) / taken.bands;
    std::exception_ptr thrown;
    try {
      (*taken.work)(top, bottom);
    } catch (...) {
      thrown = std::current_exception();
    }
    lock.lock();
    if (thrown != nullptr && failure == nullptr) failure = thrown;
    if (--unfinished == 0) finished.notify_all();
  }
}

}  // namespace craterwind::desktop
