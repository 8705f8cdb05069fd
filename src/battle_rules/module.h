// Sets a battle server up with the rules of a battle.
#pragma once

namespace craterwind::inline engine {
class Runtime;
}

namespace craterwind::battle_rules {

void InstallServer(Runtime& runtime);

}  // namespace craterwind::battle_rules
