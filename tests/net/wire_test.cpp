/*
 * Pins the byte format that Writer produces and Reader takes back, so that a change to either side
 * fails a comparison. Good values are checked both ways against literal bytes, then malformed
 * input goes to Reader alone. Its Ok flag tells the outcomes apart: a bad string length is
 * tolerated, while a truncated number or a bad element count spoils the reader.
 */
#include "net/multiplayer/wire.h"

#include <limits>

#include <gtest/gtest.h>

#include "net/multiplayer/port_state.h"

namespace craterwind::net {
namespace {

using namespace std::string_literals;

// Write and Read must name the same fields in the same order; password is in neither, so it stays
// out of the bytes.
struct Room {
  std::string name;
  std::string password;

  void Write(Writer& out) const { out.Put(name); }
  void Read(Reader& in) { in.Get(name); }
};

template <class T>
void ExpectEncoding(const T& value, const std::string& bytes) {
  Writer out;
  out.Put(value);
  EXPECT_EQ(out.Bytes(), bytes);
  Reader in(bytes);
  EXPECT_EQ(in.Next<T>(), value);
  EXPECT_TRUE(in.Ok() && in.AtEnd());
}

TEST(Wire, EncodesEachTypeAsAgreed) {
  ExpectEncoding(true, "\x01");
  ExpectEncoding(-1, "\x01");
  // Integers are zigzagged, then sent seven bits a byte, lowest first: 64 becomes 128, hence 80
  // 01.
  ExpectEncoding(64, "\x80\x01");
  ExpectEncoding(std::numeric_limits<int>::min(), "\xFF\xFF\xFF\xFF\x0F");
  ExpectEncoding(1.0f, "\0\0\x80\x3F"s);
  ExpectEncoding("é"s, "\x04\xC3\xA9");
  // Absence is the length -1, zigzagged to 1, which keeps it distinct from an empty string's 0.
  ExpectEncoding(std::optional<std::string>(), "\x01");
  ExpectEncoding(std::optional<std::string>(""), "\0"s);
  ExpectEncoding(std::vector{1, -2}, "\x04\x02\x03");
  EXPECT_FALSE(Reader("\x02").Next<bool>());
}

TEST(Wire, ARecordChoosesWhatTravelsAndMayBeAbsent) {
  Writer out;
  out.Put(std::vector<std::optional<Room>>{Room{"A", "secret"}, std::nullopt});
  // Split in two because \x02A would be read as a single escape.
  EXPECT_EQ(out.Bytes(), "\x04\x00\x02"s + "A\x01");
  const auto rooms = Reader(out.Bytes()).Next<std::vector<std::optional<Room>>>();
  ASSERT_EQ(rooms.size(), 2U);
  EXPECT_EQ(rooms[0]->name, "A");
  EXPECT_FALSE(rooms[1]);
}

TEST(Wire, AnImpossibleStringIsEmptyAndDecodingGoesOn) {
  // The lengths are -2 and 63, with one byte left; only the length is consumed, so 0E still
  // decodes as 7.
  for (const char* bytes : {"\x03\x0E", "\x7E\x0E"}) {
    Reader in(bytes);
    EXPECT_EQ(in.Next<std::string>(), "");
    EXPECT_EQ(in.Next<int>(), 7);
    EXPECT_TRUE(in.Ok());
  }
}

template <class T>
bool Spoils(std::string_view bytes) {
  Reader in(bytes);
  in.Next<T>();
  return !in.Ok();
}

TEST(Wire, WhatIsTooShortOrTooLongSpoilsTheReader) {
  EXPECT_TRUE(Spoils<float>("abc"));
  EXPECT_TRUE(Spoils<int>("\x80"));
  EXPECT_TRUE(Spoils<int>("\x80\x80\x80\x80\x80\x01"));
  // A count of 2147483647 with no elements behind it.
  EXPECT_TRUE(Spoils<std::vector<int>>("\xFE\xFF\xFF\xFF\x0F"));
  EXPECT_TRUE(Spoils<std::vector<int>>("\x01"));
  EXPECT_TRUE((Spoils<std::array<int, 1>>("\x04\x02\x02")));
}

// A synchronised value that arrives spoilt, cut short or not a number, keeps the one before.
TEST(Wire, ASpoiltValueLeavesTheValueAsItWas) {
  struct Values {
    int team = 7;
    float speed = 2.5f;
    std::string keeper = "Ann";
  };
  const auto bytesOf = [](const auto& value) {
    Writer out;
    out.Put(value);
    return out.Take();
  };
  // The index picks the member: 0 is team, 1 is speed.
  const std::pair<int, std::string> spoilt[] = {
      {0, "\x80"},
      {1, bytesOf(std::numeric_limits<float>::quiet_NaN())},
      {1, "\x01\x02"},
  };
  for (const auto& [index, bytes] : spoilt) {
    detail::ValueSetOf<Values> set;
    Reader in(bytes);
    set.Decode(index, in);
    EXPECT_FALSE(in.Ok()) << index;
    EXPECT_EQ(set.values.team, 7) << index;
    EXPECT_EQ(set.values.speed, 2.5f) << index;
    EXPECT_EQ(set.values.keeper, "Ann") << index;
  }
}

}  // namespace
}  // namespace craterwind::net
