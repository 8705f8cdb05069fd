// The way onto the socket fighters' practice field until the turn battle and the city have their
// own: whoever signs in is sent there instead of the town, with a character of its own.
#pragma once

#include <string_view>

#include "practice/feature.h"

namespace craterwind::practice {

class PracticeField : public Feature {
 public:
  // 1 the turn battle's fighter, 2 the city's, 3 the real-time scene's, 4 the city's simple
  // fighter, 5 the real-time scene's. Throws for any other.
  PracticeField(Backend& backend, int field, std::string_view guest);

 private:
  std::string_view scene;
};

}  // namespace craterwind::practice
