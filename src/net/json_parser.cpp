// Json::Parse, apart from the rest because only it needs the JSON library.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

#include <nlohmann/json.hpp>

#include "net/json.h"

namespace craterwind::net {

// Builds the value from the parser's events, and stops the parser at the limits.
class JsonBuilder final : public nlohmann::json::json_sax_t {
 public:
  explicit JsonBuilder(std::int64_t mostValues) : mostValues(mostValues) {}

  Json root;

  bool null() override { return Add({}); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(number_integer_t value) override { return Add(value); }
  bool number_unsigned(number_unsigned_t value) override { return Add(value); }
  bool string(string_t& value) override { return Add(std::move(value)); }
  bool binary(binary_t& /*value*/) override { return false; }
  bool number_float(number_float_t /*value*/, const string_t& literal) override {
    Json number(literal);
    number.kind = Json::Kind::Number;
    // The parser has put the locale's decimal point in.
    std::ranges::replace(number.text, ',', '.');
    return Add(std::move(number));
  }

  bool start_array(std::size_t /*size*/) override { return Open(Json::Array()); }
  bool end_array() override { return Close(); }
  bool start_object(std::size_t /*size*/) override { return Open(Json::Object()); }
  bool key(string_t& name) override {
    open.back().keys.push_back(std::move(name));
    return true;
  }
  // Of two members with one key, look-ups find the later.
  bool end_object() override {
    Json& object = open.back();
    object.sorted.resize(object.keys.size());
    std::iota(object.sorted.begin(), object.sorted.end(), 0U);
    std::ranges::sort(object.sorted, {}, [&](std::uint32_t i) {
      return std::pair(std::string_view(object.keys[i]), i);
    });
    return Close();
  }

  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const nlohmann::json::exception& /*error*/) override {
    return false;
  }

 private:
  bool Add(Json value) {
    (open.empty() ? root : open.back().items.emplace_back()) = std::move(value);
    return ++count <= mostValues;
  }
  bool Open(Json container) {
    open.push_back(std::move(container));
    return open.size() <= Json::maxDepth;
  }
  bool Close() {
    Json container = std::move(open.back());
    open.pop_back();
    return Add(std::move(container));
  }

  std::int64_t mostValues;
  std::vector<Json> open;
  std::int64_t count = 0;
};

std::optional<Json> Json::Parse(std::string_view json) {
  JsonBuilder builder(maxValues);
  if (json.size() > maxBytes || !nlohmann::json::sax_parse(json, &builder)) return std::nullopt;
  return std::move(builder.root);
}

std::optional<Json> Json::ParseStored(std::string_view json) {
  JsonBuilder builder(std::numeric_limits<std::int64_t>::max());
  if (!nlohmann::json::sax_parse(json, &builder)) return std::nullopt;
  return std::move(builder.root);
}

}  // namespace craterwind::net
