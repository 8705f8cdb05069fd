// The SP of a fighter: what skills, items and walking cost. The hosted battle's fighters and the
// socket ones keep it alike, and differ only in whether it may go below 0.
#pragma once

#include <algorithm>

namespace craterwind::common {

class SpPool {
 public:
  float WholeSP = 300;
  float SpCurrent = 0;
  float SpPoints = 300;  // the bar's divisor, which each refill sets to WholeSP
  float SpPercent = 0;
  // The socket fighter never goes below 0. The hosted battle's walk and the simple socket
  // fighters' Bomb, bought at the release, may take it there: their callers test the balance.
  bool floorAtZero = true;

  bool Has(float cost) const { return SpCurrent >= cost; }
  void Minus(float cost) {
    SpCurrent -= cost;
    if (floorAtZero && SpCurrent <= 0) SpCurrent = 0;
    Measure();
  }
  void Add(float gain) {
    SpCurrent = std::min(SpCurrent + gain, WholeSP);
    Measure();
  }
  void Refill(float to) {
    SpPoints = WholeSP;
    SpCurrent = to;
    Measure();
  }

 private:
  // A fighter without SP, such as a beast, shows an empty bar.
  void Measure() { SpPercent = SpPoints > 0 ? SpCurrent / SpPoints : 0; }
};

}  // namespace craterwind::common
