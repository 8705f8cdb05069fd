// The goals for speed and memory, and the table that sets the measurements beside them.
#pragma once

#include <string>

#include "bench/figures.h"

namespace craterwind::bench {

// In Markdown. A row whose figure was not measured is left out.
std::string Table(const Figures& figures);

}  // namespace craterwind::bench
