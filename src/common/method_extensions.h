// What is done to a value on its way out of, or into, a payload.
#pragma once

#include <string>
#include <string_view>

namespace craterwind::common::MethodExtensions {

// Without any double quote, not only the outer pair.
std::string RemoveQuotes(std::string_view value);

// Despite its name it keeps three decimals; halves go to the even neighbour.
float TwoDecimals(float value);

}  // namespace craterwind::common::MethodExtensions
