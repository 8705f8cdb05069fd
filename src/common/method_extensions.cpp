/*
 * Strips quotes from text and rounds numbers, keeping no state between calls.
 */
#include "common/method_extensions.h"

#include <cmath>

namespace craterwind::common::MethodExtensions {

std::string RemoveQuotes(std::string_view value) {
  std::string text(value);
  std::erase(text, '"');
  return text;
}

// 0.0625 becomes 62.5, then 62, then 0.062.
float TwoDecimals(float value) { return std::nearbyint(value * 1000) / 1000; }

}  // namespace craterwind::common::MethodExtensions
