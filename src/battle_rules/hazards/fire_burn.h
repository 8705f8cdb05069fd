// Fires and burning walls: how they hurt, and how long they last.
#pragma once

#include <string>

#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_rules {

struct FireValues {
  std::string cid;  // of the shooter who is credited with it
  float burnDmg = 15;
  bool isBigFire = true;
  float burnDuration = 0;
};

// On a trigger tagged "Fire": what it does to whoever stands in it.
// <BurnBox burnDmg="15" isBigFire="true" burnDuration="0"/>
class BurnBox final : public Behaviour {
 public:
  FireValues values;

 private:
  void Read(Attributes& xml) override;
};

// Removes its object when its time is up, or when it has fallen off the map.
class FireBurn final : public net::NetworkBehaviour {
 public:
  void Ignite(float seconds, FireValues values);

 private:
  void OnStartServer() override;
  void OnTick() override;
  void OnTriggerStay(Collider& other) override;

  Bound<BurnBox> burnBox{this, "burnBox"};
  float burnTime = 10;
  // The balance's step when it was made: one that comes in later does not change its length.
  float timeMinus = 0;
};

}  // namespace craterwind::battle_rules
