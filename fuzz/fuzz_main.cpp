// craterwind-fuzz --target=NAME [libFuzzer's options]. Without a target it lists them.
#include <cstdint>
#include <cstdlib>
#include <span>

#include <gtest/gtest.h>

#include "fuzz/targets.h"

namespace {

using namespace craterwind::fuzz;

// libFuzzer's entry points take no context.
const Target* chosen = nullptr;

}  // namespace

// libFuzzer leaves options with two dashes alone.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (const std::string_view argument : std::span(*argv, static_cast<std::size_t>(*argc))) {
    for (const Target& target : targets) {
      if (argument == fmt::format("--target={}", target.name)) chosen = &target;
    }
  }
  if (chosen != nullptr) return 0;
  for (const Target& target : targets) fmt::print("{}\n", target.name);
  std::exit(*argc > 1 ? EXIT_FAILURE : EXIT_SUCCESS);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Choices choices(std::string(data, data + size));
  chosen->run(choices);
  if (testing::Test::HasFailure()) std::abort();
  return 0;
}
