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
  const Ref<Object> tapped = runtime.GetWorld().FindIf([&](Object& object) {
    // Those that pose on a screen hang below it.
    return object.Parent() == nullptr && tapArea.Contains(at - object.position) &&
           object.Find<AvatarBuilder>() != nullptr;
  });
  if (tapped) tapped->Get<AvatarBuilder>().viewProfile();
}

}  // namespace craterwind::avatar
