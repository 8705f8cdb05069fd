/*
 * Decodes a string of bytes into numbers, floats and texts, from the front and without going back.
 * Every draw ends in Byte, which yields zeros once the input is spent, so a run can go on past its
 * end. How many bytes a draw takes depends on its range and on earlier draws, so changing one
 * shifts the meaning of all that follow.
 */
#include "fuzz/choices.h"

#include <array>
#include <bit>
#include <climits>
#include <limits>

#include "engine/core/random.h"

namespace craterwind::fuzz {
namespace {

using FloatLimits = std::numeric_limits<float>;

constexpr std::array edgeInts{-1,    -2,      13,      50,      100,         255,        1000,
                              65536, 1 << 30, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
constexpr std::array edgeFloats{-1.0f,
                                1e6f,
                                -1e6f,
                                1e20f,
                                FloatLimits::max(),
                                FloatLimits::lowest(),
                                FloatLimits::denorm_min(),
                                FloatLimits::infinity(),
                                FloatLimits::quiet_NaN()};
// Names that the rigs use, and texts that mean something to a parser or a path.
constexpr std::array texts{
    "",       "p1",     "p2",    "p4",        "room1",     "open-sesame",
    "none",   "true",   "false", "Adaline",   "Bobbin",    "1/2/3",
    "1,2,,3", "../../", "{0}%s", "<b>${x}</", "\xff\xe2",  "\u00e9\U0001F600",
    " \t\n",  "a:b:",   "1e999", "a?main=#",  "host:7777", "2026-03-02 1:2"};

}  // namespace

Choices Choices::FromSeed(std::uint64_t seed, int size) {
  Random random(seed);
  std::string bytes(static_cast<std::size_t>(size), 0);
  for (char& byte : bytes) byte = static_cast<char>(random.Bits());
  return Choices(std::move(bytes));
}

std::uint8_t Choices::Byte() { return Left() ? static_cast<std::uint8_t>(bytes[used++]) : 0; }

// The first byte is the highest: 1 and 2 followed by the end of the input give 0x01020000.
std::uint32_t Choices::Word() {
  std::uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word = word << CHAR_BIT | Byte();
  return word;
}

// A count of 1 or less takes no byte, one up to 255 takes one, and a larger one takes four. A byte
// of 200 with a count of 3 gives 2.
int Choices::Below(int count) {
  if (count <= 1) return 0;
  return static_cast<int>((count <= UINT8_MAX ? Byte() : Word()) % static_cast<unsigned>(count));
}

// Of 16 kinds, ten give 0 to 3, three give 0 to 15, two an edge value and one any bits.
int Choices::Int() {
  const int kind = Below(16);
  if (kind < 10) return Below(4);
  if (kind < 13) return Below(16);
  return kind < 15 ? Pick(edgeInts) : static_cast<int>(Word());
}

// Six kinds in eight give hundredths from 0 to 1, both included. Raw bits may also form a NaN or
// an infinity.
float Choices::Float() {
  const int kind = Below(8);
  if (kind < 6) return static_cast<float>(Below(101)) / 100;
  return kind < 7 ? Pick(edgeFloats) : std::bit_cast<float>(Word());
}

std::string Choices::Text() {
  const int kind = Below(16);
  if (kind < 13) return Pick(texts);
  if (kind < 15) return Bytes(16);
  std::string flood(static_cast<std::size_t>(Below(5000)), 'W');
  return flood;
}

std::string Choices::Bytes(int most) {
  std::string taken(static_cast<std::size_t>(Below(most + 1)), 0);
  for (char& byte : taken) byte = static_cast<char>(Byte());
  return taken;
}

// An empty message gives position 0, where replace may still insert. A cut that runs past the end
// is shortened to what is left, and a cut of 0 with no new bytes changes nothing.
void Choices::Damage(std::string& message) {
  const auto at = static_cast<std::size_t>(Below(static_cast<int>(message.size())));
  const auto cut = static_cast<std::size_t>(Below(4));
  message.replace(at, cut, Bytes(4));
}

}  // namespace craterwind::fuzz
