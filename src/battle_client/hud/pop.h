// How far the states of animators/fighter/pop scale what they pop in: from a fifth of its size past
// it and back to rest. What pops so is named ahead over that span (Widget::NameAhead).
#pragma once

namespace craterwind::battle_client {

inline constexpr float popLeast = 0.2f;
inline constexpr float popMost = 1.3f;

}  // namespace craterwind::battle_client
