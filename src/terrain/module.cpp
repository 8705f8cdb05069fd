#include "terrain/module.h"

#include "engine/scene/runtime.h"
#include "terrain/crater_tables.h"

namespace craterwind::terrain {

void Install(Runtime& runtime) { runtime.Provide<CraterTables>(); }

}  // namespace craterwind::terrain
