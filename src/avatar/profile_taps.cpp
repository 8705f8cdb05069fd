#include "avatar/profile_taps.h"

#include "avatar/avatar_builder.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/scene/world.h"

namespace craterwind::avatar {
namespace {

// Around an avatar's feet, in world units.
constexpr Rect tapArea{{-0.8f, -0.6f}, {1.6f, 3.4f}};

}  // namespace

void ViewTappedProfile(Runtime& runtime) {
  const auto& input = runtime.Service<Input>();
  if (!input.PointerPressed()) return;
  const Vec2 at = Camera::Main(runtime)->WindowToWorld(input.Pointer());
  // The areas of two who stand close together overlap: the nearer one is meant, and the first
  // found would often be the player's own avatar.
  Ref<Object> tapped;
  float nearest = 0;
  runtime.GetWorld().FindIf([&](Object& object) {
    // Those that pose on a screen hang below it.
    if (object.Parent() != nullptr || !tapArea.Contains(at - object.position) ||
        object.Find<AvatarBuilder>() == nullptr) {
      return false;
    }
    const float distance = Distance(at, object.position + tapArea.Centre());
    if (!tapped || distance < nearest) {
      tapped = object;
      nearest = distance;
    }
    return false;
  });
  if (tapped) tapped->Get<AvatarBuilder>().viewProfile();
}

}  // namespace craterwind::avatar
