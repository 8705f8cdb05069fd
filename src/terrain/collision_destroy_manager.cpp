/*
 * Looks up a blast's crater and hands its stamps to the map's digger. The battle server passes
 * only the destroy shape, with the height shifted by AddPosPol, while a client passes the outline
 * as well, at the blast's own height.
 */
#include "terrain/collision_destroy_manager.h"

#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "terrain/click_and_destroy_optimized.h"

namespace craterwind::terrain {

void CollisionDestroyManager::Read(Attributes& xml) { xml.Read("AddPosPol", AddPosPol); }

void CollisionDestroyManager::DamageRAW(Vec2 at, Blast blast, bool isNetwork) {
  const Crater* crater = Service<CraterTables>().Choose(blast);
  if (crater == nullptr) {
    return Log().Warn("No crater for weapon {} at level {} with item {}", blast.weaponId,
                      blast.weaponLevel, blast.itemId);
  }
  // Sought on a client's first known blast and then kept; while none is found, the next blast
  // searches again.
  if (!isNetwork && !Ddestroyer) {
    if (const Ref<Object> map = GetRuntime().GetWorld().FindByTag("Destructor")) {
      Ddestroyer = map->Find<ClickAndDestroyOptimized>();
    }
  }
  if (!Ddestroyer) return;
  if (isNetwork) {
    Ddestroyer->PinPoint({at.x, at.y + AddPosPol}, crater->radius, crater->destroy);
  } else {
    Ddestroyer->PinPointLocal(at, crater->radius, crater->destroy, crater->outline);
  }
}

}  // namespace craterwind::terrain
