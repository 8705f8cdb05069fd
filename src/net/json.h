// A JSON value whose members keep their order, and the strict way in which payloads are read.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace craterwind::net {

// A struct that names its keys with CRATERWIND_KEYS; see net/record.h.
template <class T>
concept Record = requires { T::jsonKeys; };

//   Json reply = Json::Object({{"code", 0}, {"msg", "Welcome"}});
//   reply.Set("Slot" + std::to_string(n), item.id);
//   const int coins = data.Int("coin");
class Json {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };
  static constexpr std::size_t maxBytes = 4 << 20;
  static constexpr int maxDepth = 32;
  static constexpr int maxValues = 200'000;

  Json() = default;
  template <std::same_as<bool> Flag>  // a template, so that no pointer turns into one
  Json(Flag value) : kind(Kind::Bool), text(value ? "true" : "false") {}
  template <std::integral Integer>
    requires(!std::same_as<Integer, bool>)
  Json(Integer value) : kind(Kind::Number), text(std::to_string(value)) {}
  template <class Enum>
    requires std::is_enum_v<Enum>
  Json(Enum value) : Json(static_cast<int>(value)) {}
  // JSON has no word for what is not finite; that is written as 0.
  Json(float value);
  Json(double value);
  Json(std::string value) : kind(Kind::String), text(std::move(value)) {}
  Json(std::string_view value) : Json(std::string(value)) {}
  Json(const char* value) : Json(std::string(value)) {}
  template <class T>
  Json(const std::vector<T>& values) : kind(Kind::Array), items(values.begin(), values.end()) {}
  template <Record R>
  Json(const R& record) : kind(Kind::Object) {
    std::string_view names = R::jsonKeys;
    record.WithFields([&](const auto&... fields) { (Set(NextKey(names), fields), ...); });
  }

  static Json Object(std::initializer_list<std::pair<std::string_view, Json>> members = {});
  static Json Array(std::initializer_list<Json> values = {});
  // Nothing when the text is malformed or beyond the limits above.
  static std::optional<Json> Parse(std::string_view json);
  // For what this program wrote itself, such as a saved world, which may hold more than a message
  // from outside may: only the depth is limited.
  static std::optional<Json> ParseStored(std::string_view json);
  // Compact, and valid UTF-8 whatever the strings hold.
  std::string Dump() const;

  // Replaces the member or adds it last. A null value becomes an object or an array.
  Json& Set(std::string_view key, Json value);
  Json& Push(Json value);

  // The payload reader. A member is read as its text form without double quotes, so 12 and "12"
  // are alike. A missing or ill-formed one throws an Error that names the key, never the value.
  std::string Text(std::string_view key) const;
  int Int(std::string_view key) const;
  float Float(std::string_view key) const;
  bool Bool(std::string_view key) const;
  const Json& At(std::string_view key) const;
  // Null when there is no such member.
  const Json* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

  // The same forms of this value itself.
  std::string AsText() const;
  std::optional<int> AsInt() const;
  std::optional<std::int64_t> AsLong() const;
  std::optional<float> AsFloat() const;
  std::optional<bool> AsBool() const;
  // A string with its quotes kept; the literal of a number or a flag; empty for all else.
  const std::string& Verbatim() const { return text; }

  Kind GetKind() const { return kind; }
  bool IsNull() const { return kind == Kind::Null; }
  bool IsArray() const { return kind == Kind::Array; }
  bool IsObject() const { return kind == Kind::Object; }
  // The items of an array, or the values of an object in the order of its Keys().
  const std::vector<Json>& Items() const { return items; }
  const std::vector<std::string>& Keys() const { return keys; }

  bool operator==(const Json& other) const;
  // Takes the first name off a record's list of keys.
  static std::string_view NextKey(std::string_view& names);

 private:
  friend class JsonBuilder;
  std::size_t RankAfter(std::string_view key) const;
  void DumpTo(std::string& out) const;

  Kind kind = Kind::Null;
  std::string text;
  std::vector<Json> items;
  std::vector<std::string> keys;
  // Positions in `keys`, sorted by key: an inventory has thousands of members.
  std::vector<std::uint32_t> sorted;
};

}  // namespace craterwind::net
