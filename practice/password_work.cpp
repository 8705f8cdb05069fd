/*
 * Works out password hashes on two threads and hands the results back on the frame loop. Hash and
 * Verify each make a job of two halves that share one result: a worker runs the first, and Deliver
 * runs the second in a later frame's Receive phase. One mutex guards both lists, the count and the
 * stop flag.
 */
#include "practice/password_work.h"

#include <memory>

namespace craterwind::practice {
namespace {

// Each hash at the normal cost holds 64 MiB while it is worked on.
constexpr int workerCount = 2;

}  // namespace

PasswordWork::PasswordWork(Runtime& runtime, common::HashCost cost) : runtime(runtime), cost(cost) {
  runtime.Every(Phase::Receive, this, [this] { Deliver(); });
  if (cost == common::HashCost::Cheap) return;
  for (int i = 0; i < workerCount; ++i) workers.emplace_back([this] { Work(); });
}

// A hash being worked on is finished before the join returns; jobs still queued are dropped, and
// their `done` never runs.
PasswordWork::~PasswordWork() {
  {
    const std::scoped_lock lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (std::thread& worker : workers) worker.join();
}

bool PasswordWork::Hash(std::string password, std::function<void(std::string hash)> done) {
  auto hash = std::make_shared<std::string>();
  return Queue({[hash, password = std::move(password), cost = cost] {
                  *hash = common::HashPassword(password, cost);
                },
                [hash, done = std::move(done)] { done(*hash); }});
}

bool PasswordWork::Verify(std::string hash, std::string password,
                          std::function<void(bool right)> done) {
  // Starts as false, so a check that throws counts as a wrong password.
  auto right = std::make_shared<bool>(false);
  return Queue({[right, hash = std::move(hash), password = std::move(password)] {
                  *right = common::VerifyPassword(hash, password);
                },
                [right, done = std::move(done)] { done(*right); }});
}

int PasswordWork::Ready() const {
  const std::scoped_lock lock(mutex);
  return static_cast<int>(finished.size());
}

bool PasswordWork::Queue(Job job) {
  // Without workers, `done` has run before this returns.
  if (workers.empty()) {
    runtime.Guard("a password's hash", [&] {
      job.work();
      job.done();
    });
    return true;
  }
  {
    const std::scoped_lock lock(mutex);
    // With 2 being worked on, 10 queued and 4 undelivered, the next is refused.
    if (unfinished >= mostWaiting) return false;
    ++unfinished;
    queued.push_back(std::move(job));
  }
  wake.notify_one();
  return true;
}

void PasswordWork::Work() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || !queued.empty(); });
    if (stopping) return;
    Job job = std::move(queued.front());
    queued.pop_front();
    // Hashing without the lock lets the frame loop queue and deliver meanwhile.
    lock.unlock();
    try {
      job.work();
    } catch (const std::exception&) {
      // Out of memory: the hash stays empty and the password does not match.
    }
    lock.lock();
    finished.push_back(std::move(job));
  }
}

void PasswordWork::Deliver() {
  std::vector<Job> ready;
  {
    const std::scoped_lock lock(mutex);
    // The callbacks run after the lock is released, since one that asks for another hash would
    // lock the same mutex again.
    ready.swap(finished);
    unfinished -= static_cast<int>(ready.size());
  }
  for (Job& job : ready) runtime.Guard("a password's hash", job.done);
}

}  // namespace craterwind::practice
