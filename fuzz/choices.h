// An input read as a list of choices, so that any bytes at all describe a meaningful run.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/error.h"

namespace craterwind::fuzz {

// Once its bytes are used up, every choice is the first and tamest one.
class Choices {
 public:
  explicit Choices(std::string bytes) : bytes(std::move(bytes)) {}
  static Choices FromSeed(std::uint64_t seed, int size);

  bool Left() const { return used < bytes.size(); }
  // From 0 up to, but without, `count`.
  int Below(int count);
  int Between(int min, int max) { return min + Below(max - min + 1); }
  bool OneIn(int count) { return Below(count) == count - 1; }
  template <class Table>
  decltype(auto) Pick(const Table& table) {
    return At(table, Below(static_cast<int>(std::size(table))));
  }

  // These are mostly what an honest peer might send, and now and then the worst that fits the type.
  int Int();
  float Float();
  std::string Text();

  std::string Bytes(int most);
  // Overwrites, cuts or adds a few bytes.
  void Damage(std::string& message);

 private:
  std::uint8_t Byte();
  std::uint32_t Word();

  std::string bytes;
  std::size_t used = 0;
};

}  // namespace craterwind::fuzz
