// Password hashes, worked out on threads of their own: one takes tens of milliseconds and tens of
// megabytes, and the backend's one frame loop must never wait for it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/secrets.h"
#include "engine/scene/runtime.h"

namespace craterwind::practice {

class PasswordWork : public Tracked {
 public:
  // How many may wait or be worked on at once; a flood beyond that is refused unhashed.
  static constexpr int mostWaiting = 16;

  // A cheap cost is for tests, and is worked out at once on the frame loop, so that they replay.
  PasswordWork(Runtime& runtime, common::HashCost cost);
  PasswordWork(const PasswordWork&) = delete;
  PasswordWork& operator=(const PasswordWork&) = delete;
  ~PasswordWork() override;

  // `done` runs on a later frame. False, and `done` never runs, when too many wait already.
  // An empty hash when there was not the memory for it.
  bool Hash(std::string password, std::function<void(std::string hash)> done);
  bool Verify(std::string hash, std::string password, std::function<void(bool right)> done);
  // How many are worked out and wait for the next frame to deliver them.
  int Ready() const;

 private:
  struct Job {
    std::function<void()> work;  // on a worker
    std::function<void()> done;  // on the frame loop
  };

  bool Queue(Job job);
  void Work();
  void Deliver();

  Runtime& runtime;
  common::HashCost cost;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queued;
  std::vector<Job> finished;
  int unfinished = 0;  // queued, being worked on, or finished and not yet delivered
  bool stopping = false;
  std::vector<std::thread> workers;
};

}  // namespace craterwind::practice
