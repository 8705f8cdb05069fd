// Adds the item widgets and screens to a client.
#pragma once

namespace craterwind::inline engine {
class Runtime;
}

namespace craterwind::items {

// After the session.
void Install(Runtime& runtime);

}  // namespace craterwind::items
