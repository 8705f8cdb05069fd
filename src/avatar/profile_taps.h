// Taps on the avatars that stand in the world.
#pragma once

namespace craterwind::inline engine {
class Runtime;
}

namespace craterwind::avatar {

// Call it once a frame: a tap on a player's avatar asks for that player's profile.
void ViewTappedProfile(Runtime& runtime);

}  // namespace craterwind::avatar
