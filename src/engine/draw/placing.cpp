/*
 * Looks pictures up by name and turns one into a draw command, going from world units with y up to
 * picture units with y down.
 */
#include "engine/draw/placing.h"

#include "engine/scene/assets.h"

namespace craterwind::inline engine {

const Picture* FindPicture(Runtime& runtime, std::string_view name) {
  return name.empty() || runtime.IsServer() ? nullptr : &runtime.GetAssets().GetPicture(name);
}

const Picture* ReadPicture(Runtime& runtime, Attributes& xml) {
  try {
    return FindPicture(runtime, xml.Get<std::string>("picture", ""));
  } catch (const Error& failure) {
    xml.Source().Reject(failure.what());
  }
}

draw::Image PlacePicture(const Picture& picture, Vec2 offset, Vec2 size, const Affine& toWindow) {
  constexpr float unit = 1 / pictureUnitsPerWorldUnit;
  const Vec2 extent = size == Vec2{} ? picture.size : size * pictureUnitsPerWorldUnit;
  // The pivot stretches with the picture: at 200 units wide and a size of 1, the extent is 100,
  // the stretch 0.5, and a pivot at 80 moves to 40.
  const Vec2 stretch{extent.x / picture.size.x, extent.y / picture.size.y};
  return {.picture = &picture,
          .box = {-picture.pivot * stretch, extent},
          .transform = toWindow * Affine{{unit, 0}, {0, -unit}, offset}};
}

}  // namespace craterwind::inline engine
