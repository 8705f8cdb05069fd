// The hub's small services: the clock, the announcements and the change of name.
#pragma once

#include <chrono>

#include "practice/feature.h"
#include "practice/repeats.h"

namespace craterwind::practice {

inline std::chrono::hh_mm_ss<std::chrono::seconds> TimeOfDay(std::chrono::sys_seconds time) {
  return std::chrono::hh_mm_ss(time - std::chrono::floor<std::chrono::days>(time));
}

class TownHall : public Feature {
 public:
  explicit TownHall(Backend& backend);

 private:
  void TellTime(Player& player);
  void ChangeName(Player& player, const net::Json& data);
  net::Json ListAnnouncements(const net::HttpRequest& request);

  Repeats renamed{backend, "town_hall.renamed"};
};

}  // namespace craterwind::practice
