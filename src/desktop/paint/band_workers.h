// Threads that work on horizontal bands of a frame beside the thread that asks, so that painting
// and sending a large window take a fraction of the time that one core needs for them.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "desktop/paint/bitmap.h"

namespace craterwind::desktop {

class BandWorkers {
 public:
  // Works on the caller's thread and on that many more.
  explicit BandWorkers(int helpers);
  // Waits for the band that each helper may still be working on.
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  int Threads() const { return static_cast<int>(threads.size()) + 1; }

  // Cuts the area into bands of whole rows and calls `work` with the first row of each and the one
  // after its last, on any of the threads, the caller's among them. Returns once every band is
  // done, and throws what a band threw.
  void Split(Area area, const std::function<void(int top, int bottom)>& work);

 private:
  struct Job {
    const std::function<void(int, int)>* work = nullptr;
    Area area;
    int bands = 0;
  };

  void Work();
  // Takes bands of the job until none is left. Called with the lock held, and returns with it.
  void TakeBands(std::unique_lock<std::mutex>& lock);

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  Job job;
  int nextBand = 0;
  int unfinished = 0;  // bands of the job, taken or not
  std::exception_ptr failure;
  bool stopping = false;
  std::vector<std::thread> threads;
};

}  // namespace craterwind::desktop
