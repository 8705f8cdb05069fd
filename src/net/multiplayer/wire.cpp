/*
 * Turns values into bytes and back. Nothing in the bytes marks a value's type, so a reader must
 * ask for the same types in the order in which they were written. Integers also carry string
 * lengths, list counts and object ids. On the way back all bytes are taken through GetBytes, whose
 * bounds check guards the other reads.
 */
#include "net/multiplayer/wire.h"

#include <bit>
#include <cmath>

#include "net/multiplayer/network_manager.h"

namespace craterwind::net {
namespace {

constexpr int groupBits = 7;
constexpr std::uint32_t groupMask = 0x7F;
constexpr std::uint32_t moreFollows = 0x80;
constexpr int wordBits = 32;
constexpr int absentLength = -1;

}  // namespace

void Writer::PutOne(int value) {
  // Maps 0, -1, 1, -2 to 0, 1, 2, 3, so that small negative numbers stay short too. 300 becomes
  // 600 and leaves as the bytes D8 04.
  auto zigZag = (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
  for (; zigZag > groupMask; zigZag >>= groupBits) {
    PutByte(static_cast<std::uint8_t>(zigZag | moreFollows));
  }
  PutByte(static_cast<std::uint8_t>(zigZag));
}

void Writer::PutOne(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int shift = 0; shift < wordBits; shift += 8)
    PutByte(static_cast<std::uint8_t>(bits >> shift));
}

void Writer::PutOne(std::string_view value) {
  PutOne(static_cast<int>(value.size()));
  PutBytes(value);
}

void Writer::PutOne(const std::optional<std::string>& value) {
  if (!value) return PutOne(absentLength);
  PutOne(*value);
}

void Writer::PutOne(const Ref<NetworkObject>& value) { PutOne(value ? value->Id() : 0); }

// Emptying the rest makes later reads fail as well. It also makes AtEnd true, so AtEnd alone does
// not prove that a message was read in full.
void Reader::Spoil() {
  ok = false;
  rest = {};
}

std::uint8_t Reader::GetByte() {
  const std::string_view byte = GetBytes(1);
  return byte.empty() ? 0 : static_cast<std::uint8_t>(byte[0]);
}

std::string_view Reader::GetBytes(int count) {
  if (!Holds(count)) {
    Spoil();
    return {};
  }
  const std::string_view bytes = rest.substr(0, static_cast<std::size_t>(count));
  rest.remove_prefix(bytes.size());
  return bytes;
}

int Reader::GetCount() {
  const int count = Next<int>();
  // Refuses an impossible count before a list is filled from it.
  if (!Holds(count)) Spoil();
  return ok ? count : 0;
}

void Reader::GetOne(int& value) {
  std::uint32_t zigZag = 0;
  // Five groups cover 32 bits; a fifth byte that still announces another spoils the reader. D8 04
  // gives 88 + (4 << 7) = 600, hence 300.
  for (int shift = 0; shift < wordBits; shift += groupBits) {
    const std::uint32_t byte = GetByte();
    zigZag |= (byte & groupMask) << shift;
    if ((byte & moreFollows) != 0) continue;
    value = ok ? static_cast<int>((zigZag >> 1) ^ (0U - (zigZag & 1))) : 0;
    return;
  }
  value = 0;
  Spoil();
}

void Reader::GetOne(float& value) {
  std::uint32_t bits = 0;
  for (int shift = 0; shift < wordBits; shift += 8) bits |= std::uint32_t{GetByte()} << shift;
  value = std::bit_cast<float>(bits);
  // A NaN passes every clamp, and would then spread through the physics of the whole battle, or
  // through a client's camera and all that it draws; no message of either side carries one.
  if (!std::isfinite(value)) Spoil();
  // Bytes that ran out midway were filled up with zeros, which can leave a finite but meaningless
  // number.
  if (!ok) value = 0;
}

void Reader::GetOne(std::string& value) { value = Next<std::optional<std::string>>().value_or(""); }

void Reader::GetOne(std::optional<std::string>& value) {
  const int length = Next<int>();
  if (length == absentLength) return value.reset();
  value.emplace();
  if (!Holds(length)) return Complain("A string in a message has an impossible length");
  if (fromClient && std::cmp_greater(length, maxClientString)) return Spoil();
  *value = GetBytes(length);
}

void Reader::GetOne(Ref<NetworkObject>& value) {
  const int id = Next<int>();
  value = objects != nullptr ? objects->Find(id) : nullptr;
  // Id 0 stands for no object and passes quietly. An unknown id does not spoil the reader, so the
  // values after it can still be read.
  if (id != 0 && !value) Complain("A message names an object that is not known here");
}

// A client must not be able to fill the server's log.
void Reader::Complain(std::string_view problem) const {
  if (objects != nullptr && !fromClient) objects->Log().Warn("{}", problem);
}

}  // namespace craterwind::net
