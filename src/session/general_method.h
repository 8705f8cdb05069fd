// Reads one value out of a text such as "a=1|b=2".
#pragma once

#include <string_view>

namespace craterwind::session::GeneralMethod {

// What follows the first `index`, up to the next "|"; empty when `index` does not occur.
constexpr std::string_view GetDataValue(std::string_view data, std::string_view index) {
  const std::size_t at = data.find(index);
  if (at == data.npos) return {};
  data.remove_prefix(at + index.size());
  return data.substr(0, data.find('|'));
}

}  // namespace craterwind::session::GeneralMethod
