/*
 * Holds a JSON value as a tree: a string, number or flag is kept as text, a container as items,
 * with the keys of an object beside them. Set and Find go through RankAfter, which searches an
 * index sorted by key, so members keep their order of insertion and are still found quickly. The
 * typed readers fetch a member with At, take its text form and convert that.
 */
#include "net/json.h"

#include <algorithm>
#include <cmath>

#include "engine/core/error.h"
#include "engine/core/text.h"

namespace craterwind::net {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

void DumpString(std::string_view text, std::string& out) {
  out += '"';
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    // NextCharacter moves offset on, so start and offset bound the bytes of one character.
    // Whatever decodes to the replacement character is written afresh instead of copied, so the
    // bytes behind it do not reach the output.
    const char32_t character = NextCharacter(text, offset);
    if (character == '"' || character == '\\') {
      out += {'\\', static_cast<char>(character)};
    } else if (character < ' ') {
      out += fmt::format("\\u{:04x}", static_cast<int>(character));
    } else if (character == replacementCharacter) {
      out += "\uFFFD";
    } else {
      out += text.substr(start, offset - start);
    }
  }
  out += '"';
}

template <class T>
T Require(std::optional<T> value, std::string_view key, std::string_view form) {
  if (!value) Fail("the key \"{}\" is not {}", key, form);
  return *value;
}

}  // namespace

Json::Json(float value) : kind(Kind::Number), text(std::isfinite(value) ? Shortest(value) : "0") {}

Json::Json(double value)
    : kind(Kind::Number), text(std::isfinite(value) ? fmt::format("{}", value) : "0") {}

Json Json::Object(std::initializer_list<std::pair<std::string_view, Json>> members) {
  Json object;
  object.kind = Kind::Object;
  // Set lets a repeated key replace the earlier value, and keeps the index in step.
  for (const auto& [key, value] : members) object.Set(key, value);
  return object;
}

Json Json::Array(std::initializer_list<Json> values) {
  Json array;
  array.kind = Kind::Array;
  array.items = values;
  return array;
}

std::string Json::Dump() const {
  std::string out;
  DumpTo(out);
  return out;
}

void Json::DumpTo(std::string& out) const {
  if (kind == Kind::String) return DumpString(text, out);
  if (!IsArray() && !IsObject()) {
    // Numbers and flags already hold their literal; a null has no text, so its word is supplied
    // here.
    out += IsNull() ? std::string_view("null") : text;
    return;
  }
  out += IsArray() ? '[' : '{';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    if (IsObject()) {
      DumpString(keys[i], out);
      out += ':';
    }
    items[i].DumpTo(out);
  }
  out += IsArray() ? ']' : '}';
}

// Counts the keys not greater than this one, so a match sits just before the returned rank. With
// the keys b, a, c the index is 1, 0, 2; b has rank 2, and sorted[1] is 0, its position. Of equal
// keys, that is the last one in the index.
std::size_t Json::RankAfter(std::string_view key) const {
  const auto keyAt = [this](std::uint32_t i) { return std::string_view(keys[i]); };
  return static_cast<std::size_t>(std::ranges::upper_bound(sorted, key, {}, keyAt) -
                                  sorted.begin());
}

Json& Json::Set(std::string_view key, Json value) {
  if (IsNull()) kind = Kind::Object;
  if (!IsObject()) Fail("the key \"{}\" is set on what is no object", key);
  const std::size_t rank = RankAfter(key);
  if (rank > 0 && keys[sorted[rank - 1]] == key) {
    items[sorted[rank - 1]] = std::move(value);
    return *this;
  }
  // The new position is the size of keys before the append, so the index must be updated first.
  // Keys and items then grow together, because they share positions.
  sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(rank),
                static_cast<std::uint32_t>(keys.size()));
  keys.emplace_back(key);
  items.push_back(std::move(value));
  return *this;
}

Json& Json::Push(Json value) {
  if (IsNull()) kind = Kind::Array;
  if (!IsArray()) Fail("an item is added to what is no array");
  items.push_back(std::move(value));
  return *this;
}

// The result points into items, so adding a member later may leave it dangling.
const Json* Json::Find(std::string_view key) const {
  const std::size_t rank = RankAfter(key);
  return rank > 0 && keys[sorted[rank - 1]] == key ? &items[sorted[rank - 1]] : nullptr;
}

const Json& Json::At(std::string_view key) const {
  const Json* member = Find(key);
  if (member == nullptr) Fail("the key \"{}\" is missing", key);
  return *member;
}

std::string Json::Text(std::string_view key) const { return At(key).AsText(); }
int Json::Int(std::string_view key) const { return Require(At(key).AsInt(), key, "an integer"); }
float Json::Float(std::string_view key) const {
  return Require(At(key).AsFloat(), key, "a number");
}
bool Json::Bool(std::string_view key) const {
  return Require(At(key).AsBool(), key, "true or false");
}

std::string Json::AsText() const {
  // A string gives its raw text, other kinds their dump. Inner quotes go too: the array ["a","b"]
  // reads as [a,b].
  std::string form = kind == Kind::String ? text : Dump();
  std::erase(form, '"');
  return form;
}

std::optional<int> Json::AsInt() const { return ParseInt(AsText()); }
std::optional<std::int64_t> Json::AsLong() const { return ParseLong(AsText()); }
std::optional<float> Json::AsFloat() const { return ParseFloat(AsText()); }

std::optional<bool> Json::AsBool() const {
  // Case and outer blanks do not matter, but 1 and 0 are not taken for flags.
  const std::string word = LowerAscii(Trim(AsText()));
  if (word != "true" && word != "false") return std::nullopt;
  return word == "true";
}

bool Json::operator==(const Json& other) const {
  // Written form and order count: a parsed 1.0 differs from 1, and so do objects with the same
  // members in another order. The index follows from the keys and needs no comparison.
  return kind == other.kind && text == other.text && keys == other.keys && items == other.items;
}

// Shortens the list as it reads: "code, new_" gives "code" and leaves " new_", which then gives
// "new" and leaves nothing. One trailing underscore is not part of the key.
std::string_view Json::NextKey(std::string_view& names) {
  const std::size_t comma = names.find(',');
  std::string_view key = Trim(names.substr(0, comma));
  names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
  if (key.ends_with('_')) key.remove_suffix(1);
  return key;
}

}  // namespace craterwind::net
