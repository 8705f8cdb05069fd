// Characters, mounts, pets and item pictures.
#pragma once

namespace craterwind::inline engine {
class Runtime;
}

namespace craterwind::avatar {

// On clients and on the battle server alike.
void Install(Runtime& runtime);

}  // namespace craterwind::avatar
