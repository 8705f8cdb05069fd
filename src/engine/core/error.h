// The failure that game code throws, and checked look-ups that throw it.
#pragma once

#include <iterator>
#include <stdexcept>
#include <utility>

#include <fmt/core.h>

namespace craterwind::inline engine {

// Ends the callback, handler or routine that it is thrown in; see Runtime::Guard.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
  throw Error(fmt::format(format, std::forward<Args>(args)...));
}

template <class Table>
constexpr bool InRange(const Table& table, int index) {
  return index >= 0 && std::cmp_less(index, std::size(table));
}

// table[index], or a failure.
template <class Table>
constexpr decltype(auto) At(Table& table, int index) {
  if (!InRange(table, index)) Fail("index {} is outside a table of {}", index, std::size(table));
  return table[static_cast<std::size_t>(index)];
}

// table[index], or `fallback`: for numbers that a peer chose.
template <class Table>
constexpr auto AtOr(const Table& table, int index, typename Table::value_type fallback = {}) {
  return InRange(table, index) ? table[static_cast<std::size_t>(index)] : fallback;
}

}  // namespace craterwind::inline engine
