// A runtime for tests: no window, a stepped clock, a log that can be read, and faults that fail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/runtime.h"
#include "engine/scene/world.h"

namespace craterwind::test {

// The assets of the checkout, shared by all tests of a program.
std::shared_ptr<Assets> GameAssets();

namespace detail {
// A base of its own, so that it outlives the runtime that writes to it.
struct Records {
  ~Records();
  std::vector<std::string> lines;
  std::vector<std::string> expectedFaults;
};
}  // namespace detail

// Has the engine installed, and on a client the real fonts. With CRATERWIND_TEST_LOG set, its log
// is printed too.
class TestRuntime : private detail::Records, public Runtime {
 public:
  // `prepare` may provide services in place of the engine's own.
  explicit TestRuntime(Role role = Role::Client, std::uint64_t seed = 1,
                       std::shared_ptr<Assets> assets = GameAssets(),
                       const std::function<void(Runtime&)>& prepare = {});

  void Run(float seconds);
  // Builds one object from XML text.
  Object& Build(std::string_view xml);

  // One fault that contains `text` must happen; any other fails the test.
  void ExpectFault(std::string text) { expectedFaults.push_back(std::move(text)); }
  // Takes back an expected fault that has not happened (yet): whether there was one.
  bool WithdrawFault(std::string_view text);
  const std::vector<std::string>& LogLines() const { return lines; }
  void ForgetLog() { std::vector<std::string>().swap(lines); }
  // How many lines contain `text`.
  int Logged(std::string_view text) const;
};

}  // namespace craterwind::test
