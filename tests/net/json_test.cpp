/*
 * Checks the text forms that the net module reads and writes: JSON values, records listed with
 * CRATERWIND_KEYS, event packets, URLs and form fields. Each test stands alone and needs neither a
 * runtime nor a connection. Many compare exact output, so a change in member order, number format
 * or error wording shows up here.
 */
#include <limits>

#include <gmock/gmock.h>

#include "engine/core/error.h"
#include "net/event_packet.h"
#include "net/http.h"
#include "net/record.h"

namespace craterwind::net {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

struct Spot {
  float x = 0;
  float y = 0;
  CRATERWIND_KEYS(x, y);
};

struct Row {
  std::string _id;
  int zeal = 7;
  bool alive = false;
  Spot spot;
  std::vector<Spot> trail;
  // Written as "class": the trailing underscore, needed because class is a C++ keyword, is
  // dropped, while the leading one of _id stays.
  int class_ = 0;
  CRATERWIND_KEYS(_id, zeal, alive, spot, trail, class_);
};

TEST(Json, ReadsAValueByItsTextForm) {
  const Json data = *Json::Parse(
      R"({"n":12,"s":"12","f":"12.5","yes":"TRUE","no":false,"q":"say \"hi\"","big":4294967296})");
  EXPECT_EQ(data.Int("n"), 12);
  EXPECT_EQ(data.Int("s"), 12);
  EXPECT_EQ(data.Text("n"), "12");
  EXPECT_EQ(data.Float("f"), 12.5f);
  EXPECT_TRUE(data.Bool("yes"));
  EXPECT_FALSE(data.Bool("no"));
  // The escaped quotes around hi are left out of what Text returns.
  EXPECT_EQ(data.Text("q"), "say hi");
  // 4294967296 is 2 to the power 32, too large for a 32-bit int, and must fail instead of wrapping
  // to 0.
  EXPECT_THROW(data.Int("big"), Error);
  EXPECT_THROW(data.Bool("n"), Error);
}

TEST(Json, AFailedReadNamesTheKeyAndNotTheValue) {
  // The text 12.5 is a number but no integer; the exact match below proves that it stays out of
  // the message.
  const Json data = Json::Object({{"pin", "12.5"}});
  EXPECT_THAT([&] { data.Int("pin"); },
              ThrowsMessage<Error>(StrEq("the key \"pin\" is not an integer")));
  EXPECT_THAT([] { Json().Text("id"); }, ThrowsMessage<Error>(StrEq("the key \"id\" is missing")));
}

TEST(Json, MembersKeepTheirOrder) {
  Json data = *Json::Parse(R"({"z":1, "a":[true,null,1.50], "m":{}})");
  // Setting a key that exists replaces its value in place, while a new key goes last. The
  // untouched 1.50 keeps its final zero.
  data.Set("b", 2).Set("z", "again");
  EXPECT_EQ(data.Dump(), R"({"z":"again","a":[true,null,1.50],"m":{},"b":2})");
  EXPECT_EQ(data.Int("b"), 2);
  EXPECT_THROW(Json::Array({1}).Set("c", 3), Error);
  EXPECT_THROW(Json(1).Push(2), Error);
}

TEST(Json, WritesValidTextWhateverItHolds) {
  const Json data = Json::Array({"\"},\n\x1F\\", "é\xFF", std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), 0.1f});
  EXPECT_EQ(data.Dump(), "[\"\\\"},\\u000a\\u001f\\\\\",\"é\uFFFD\",0,0,0.1]");
  EXPECT_TRUE(Json::Parse(data.Dump()));
}

TEST(Json, RefusesWhatIsMalformedOrTooLarge) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // An array of values in all, itself counted.
  const auto many = [](int values) {
    // many(3) runs the loop once and gives [0,0]: two zeros and the array.
    std::string text = "[";
    for (int i = 2; i < values; ++i) text += "0,";
    return text + "0]";
  };
  // Text of so many bytes, quotes and all.
  const auto sized = [](std::size_t bytes) { return '"' + std::string(bytes - 2, 'x') + '"'; };
  // Exactly at each limit is still accepted; the list below goes one past.
  for (const std::string& text :
       {nested(Json::maxDepth), many(Json::maxValues), sized(Json::maxBytes)}) {
    EXPECT_TRUE(Json::Parse(text)) << text.substr(0, 40);
  }
  const std::string refused[] = {"",
                                 "{",
                                 "{} {}",
                                 "{'a':1}",
                                 nested(Json::maxDepth + 1),
                                 many(Json::maxValues + 1),
                                 sized(Json::maxBytes + 1)};
  for (const std::string& text : refused) EXPECT_FALSE(Json::Parse(text)) << text.substr(0, 40);
}

TEST(Record, IsWrittenWholeInDeclarationOrder) {
  EXPECT_EQ(Json(Row{.spot = {1.5f, 2}, .trail = {{}}}).Dump(),
            R"({"_id":"","zeal":7,"alive":false,"spot":{"x":1.5,"y":2},)"
            R"("trail":[{"x":0,"y":0}],"class":0})");
}

TEST(Record, TakesWhatItKnowsAndKeepsItsDefaults) {
  // Keys match by case, so Zeal leaves 7. The null spot and the 5 in trail become default Spots,
  // and the quoted "3" and "4" are read as numbers.
  const auto row = FromJson<Row>(*Json::Parse(
      R"({"_id":"a\"b","Zeal":1,"alive":true,"spot":null,"trail":[{"y":"3"},5],"class":"4"})"));
  EXPECT_EQ(Json(row), Json(Row{"a\"b", 7, true, {}, {{0, 3}, {}}, 4}));
}

TEST(EventPacket, HoldsOneNameAndAtMostOneObject) {
  EXPECT_EQ(EncodeEvent("go", {}), R"(42["go"])");
  // The digits 17 between the packet type and the array are an acknowledgement id, which is
  // skipped.
  EXPECT_EQ(DecodeEvent(R"(4217["go",{"a":1}])")->data.Int("a"), 1);
  for (const char* text : {"42", "42[]", "42[1]", "42{}", R"(42["go",3])", R"(42["go",{},{}])",
                           R"(42/admin,["go"])"}) {
    EXPECT_FALSE(DecodeEvent(text)) << text;
  }
}

TEST(Url, IsTakenApartOrRefused) {
  const auto parts = [](std::string_view text) {
    const auto url = Url::Parse(text);
    return url ? fmt::format("{} {} {}", url->host, url->port, url->target) : "refused";
  };
  EXPECT_EQ(parts("ws://a.b:52300/socket.io/?EIO=4 "), "a.b 52300 /socket.io/?EIO=4");
  // The port comes from the scheme, a missing path becomes a slash, and the colon in the query
  // does not start a port.
  EXPECT_EQ(parts("https://a.b?x=1:2"), "a.b 443 /?x=1:2");
  EXPECT_EQ(parts("ws://[::1]:9"), "::1 9 /");
  // In 16 bits 65536 and 70000 would wrap to 0 and 4464. The line break would let an address add a
  // header to the request.
  for (const char* text : {"a.b", "file://etc", "ws://:1", "ws://a:0", "ws://a:65536",
                           "ws://a:70000", "ws://a/\r\nX: y", "ws://a/b c"}) {
    EXPECT_EQ(parts(text), "refused") << text;
  }
}

TEST(Form, AValueCannotAddAField) {
  const Form form{{"name", "a&admin=1 +é%"}, {"empty", ""}};
  EXPECT_EQ(DecodeForm(EncodeForm(form)), form);
  // A plus is read as a space, and an escape cut short stays as it is.
  EXPECT_THAT(DecodeForm("a=b+c%2"), ElementsAre(testing::Pair("a", "b c%2")));
}

}  // namespace
}  // namespace craterwind::net
