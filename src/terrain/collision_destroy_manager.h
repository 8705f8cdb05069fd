// Turns an explosion into a crater: in the collision ground on the battle server, and in the
// pictures of the ground on a client.
#pragma once

#include "engine/scene/behaviour.h"
#include "terrain/crater_tables.h"

namespace craterwind::terrain {

class ClickAndDestroyOptimized;

// <CollisionDestroyManager AddPosPol="0"/>
class CollisionDestroyManager : public Behaviour {
 public:
  // World units added to the height of the battle server's digs.
  float AddPosPol = 1;
  // The referee sets it to its map's digger; a client finds the object tagged "Destructor".
  Ref<ClickAndDestroyOptimized> Ddestroyer;

  // `isNetwork` is true on the battle server. A map without a digger stays whole, and a blast that
  // the tables do not know is logged and digs nothing.
  void DamageRAW(Vec2 at, Blast blast, bool isNetwork);

 private:
  void Read(Attributes& xml) override;
};

}  // namespace craterwind::terrain
