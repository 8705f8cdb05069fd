// Sets a runtime up for destructible ground.
#pragma once

namespace craterwind::inline engine {
class Runtime;
}

namespace craterwind::terrain {

// The same on both sides. Provides CraterTables.
void Install(Runtime& runtime);

}  // namespace craterwind::terrain
