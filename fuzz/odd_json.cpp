#include "fuzz/odd_json.h"

#include <array>

namespace craterwind::fuzz {
namespace {

using net::Json;

constexpr std::array numbers{"1e400",
                             "-1e400",
                             "1e-400",
                             "-0",
                             "0e0",
                             "1E2",
                             "2.5",
                             "3.4028236e38",
                             "2147483648",
                             "-2147483649",
                             "18446744073709551616",
                             "-9223372036854775809",
                             "123456789012345678901234567890"};
constexpr std::array escapes{"\\u0000", "\\ud800", "\\udfff", "\\ud83d\\ude00",
                             "\\u001f", "\\u2028", "\\ufeff", "\\u0000\\u0000"};

void OddValue(const Json& value, Choices& choices, std::string& out) {
  switch (choices.Below(5)) {
    case 0:
      if (value.IsObject() && !value.Keys().empty()) {
        // The same key again, with another value before or after the first.
        const std::string key = Json(choices.Pick(value.Keys())).Dump();
        const std::string other = choices.OneIn(2) ? Json(choices.Int()).Dump() : Json().Dump();
        std::string members = value.Dump().substr(1);
        members.pop_back();
        out += choices.OneIn(2) ? fmt::format("{{{}:{},{}}}", key, other, members)
                                : fmt::format("{{{},{}:{}}}", members, key, other);
        return;
      }
      break;
    case 1:
      out += choices.Pick(numbers);
      return;
    case 2: {
      std::string text = Json(value.AsText()).Dump();
      const auto at =
          static_cast<std::size_t>(choices.Between(1, static_cast<int>(text.size()) - 1));
      // Not inside an escape of the text itself.
      if (text[at - 1] != '\\') text.insert(at, choices.Pick(escapes));
      out += text;
      return;
    }
    case 3: {
      const int depth = choices.Between(1, Json::maxDepth + 2);
      const bool arrays = choices.OneIn(2);
      for (int level = 0; level < depth; ++level) out += arrays ? "[" : "{\"a\":";
      out += value.Dump();
      for (int level = 0; level < depth; ++level) out += arrays ? ']' : '}';
      return;
    }
    default:
      break;
  }
  out += value.Dump();
}

void WriteOddly(const Json& value, Choices& choices, std::string& out) {
  const std::vector<Json>& items = value.Items();
  if (items.empty() || choices.OneIn(4)) return OddValue(value, choices, out);
  const int chosen = choices.Below(static_cast<int>(items.size()));
  out += value.IsObject() ? '{' : '[';
  for (int index = 0; index < std::ssize(items); ++index) {
    if (index > 0) out += ',';
    if (value.IsObject()) out += Json(At(value.Keys(), index)).Dump() + ':';
    if (index == chosen) {
      WriteOddly(At(items, index), choices, out);
    } else {
      out += At(items, index).Dump();
    }
  }
  out += value.IsObject() ? '}' : ']';
}

}  // namespace

std::string OddJson(const Json& value, Choices& choices) {
  std::string out;
  WriteOddly(value, choices, out);
  return out;
}

}  // namespace craterwind::fuzz
