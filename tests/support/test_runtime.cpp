/*
 * Runs the engine under a test, keeping its log in memory and turning faults into test failures.
 * OptionsFor makes a log sink that appends to `lines`, and the constructor hooks `onFault` to
 * `expectedFaults` before anything is installed, so faults during installation are caught too.
 * Tests then step the runtime and read both lists, and whatever is still expected at the end fails
 * the test.
 */
#include "tests/support/test_runtime.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "desktop/offscreen.h"
#include "engine/core/files.h"
#include "engine/module.h"
#include "engine/scene/assets.h"
#include "engine/ui/desk.h"

namespace craterwind::test {
namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

RuntimeOptions OptionsFor(Role role, std::uint64_t seed, std::shared_ptr<Assets> assets,
                          std::vector<std::string>& lines) {
  const bool isServer = role == Role::Server;
  LogSink console;
  if (std::getenv("CRATERWIND_TEST_LOG") != nullptr) {
    console = ConsoleSink(fmt::format("{} {}", isServer ? "server" : "client", seed));
  }
  return {.role = role,
          .framesPerSecond = isServer ? 30 : 60,
          .seed = seed,
          .assets = std::move(assets),
          .log = [&lines, console](Severity severity, std::string_view line) {
            lines.emplace_back(line);
            if (console) console(severity, line);
          }};
}

}  // namespace

std::shared_ptr<Assets> GameAssets() {
  static const auto assets = std::make_shared<Assets>(DataFolder("assets"));
  return assets;
}

bool TestRuntime::WithdrawFault(std::string_view text) {
  // Looks for the whole text as it was given to ExpectFault, whereas a fault that happens is
  // matched by any part of it.
  const auto found = std::ranges::find(expectedFaults, text);
  if (found == expectedFaults.end()) return false;
  expectedFaults.erase(found);
  return true;
}

detail::Records::~Records() {
  // Bases are destroyed in reverse order, so the Runtime is already gone here and nothing can meet
  // these expectations any more.
  for (const std::string& fault : expectedFaults) ADD_FAILURE() << "No fault said: " << fault;
}

TestRuntime::TestRuntime(Role role, std::uint64_t seed, std::shared_ptr<Assets> assets,
                         const std::function<void(Runtime&)>& prepare)
    : Runtime(OptionsFor(role, seed, std::move(assets), lines)) {
  onFault = [&expected = expectedFaults](const std::string& fault) {
    const auto match =
        std::ranges::find_if(expected, [&](const auto& text) { return Contains(fault, text); });
    if (match != expected.end()) {
      // One expectation covers one fault: a fault that happens twice must be expected twice.
      expected.erase(match);
    } else {
      ADD_FAILURE() << fault;
    }
  };
  if (prepare) prepare(*this);
  InstallEngine(*this);
  if (!IsServer()) {
    static const std::shared_ptr<TextMetrics> fonts = desktop::MakeTextMetrics();
    Service<ui::Desk>().SetMetrics(fonts);
    // Every test that lays screens out also finds a change that could move a widget unseen.
    Service<ui::Desk>().checkSettled = true;
  }
}

void TestRuntime::Run(float seconds) {
  // A server takes 30 steps for Run(1) and a client 60. The count is rounded, so much less than
  // half a frame takes none.
  for (int left = RoundToInt(seconds / FrameSeconds()); left > 0; --left) Step();
}

Object& TestRuntime::Build(std::string_view xml) {
  return GetWorld().Instantiate(Element::Parse(xml, "test.xml"));
}

int TestRuntime::Logged(std::string_view text) const {
  return static_cast<int>(
      std::ranges::count_if(lines, [text](const auto& line) { return Contains(line, text); }));
}

}  // namespace craterwind::test
