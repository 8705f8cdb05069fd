#include "fighter_presentation/face_foresight.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/draw/foreshow.h"
#include "engine/draw/placing.h"
#include "engine/draw/sprite.h"
#include "engine/scene/assets.h"
#include "engine/scene/element.h"

namespace craterwind::fighter_presentation {
namespace {

// The states of the face, as avatar/figure gives them to its animator.
constexpr std::string_view faceStates = "animators/avatar/face";

// What the face's states do to one part of it.
struct PartTracks {
  std::vector<std::string> pictures;  // that it switches to
  float least = 1;                    // of its scale; it rests at 1
  float most = 1;
};

std::map<std::string, PartTracks, std::less<>> TracksOf(const Element& animator) {
  std::map<std::string, PartTracks, std::less<>> parts;
  for (const Element& state : animator.children) {
    for (const Element& track : state.children) {
      const std::string* target = track.Find("target");
      const std::string* property = track.Find("property");
      const std::string* keys = track.Find("keys");
      if (target == nullptr || property == nullptr || keys == nullptr) continue;
      // A scale of one side only, as a blink squashes the eyes, keeps the part's width.
      if (*property != "picture" && *property != "scale") continue;
      PartTracks& part = parts[*target];
      // "time:value time:value"
      std::istringstream words(*keys);
      for (std::string key; words >> key;) {
        const auto colon = key.find(':');
        if (colon == std::string::npos) continue;
        if (*property == "picture") {
          part.pictures.push_back(key.substr(colon + 1));
          continue;
        }
        const float value = std::abs(std::strtof(key.c_str() + colon + 1, nullptr));
        part.least = std::min(part.least, value);
        part.most = std::max(part.most, value);
      }
    }
  }
  return parts;
}

}  // namespace

void ForeseeFace(Runtime& runtime, const Object& face) {
  auto* foreshow = runtime.FindService<Foreshow>();
  const Ref<Camera> camera = Camera::Main(runtime);
  if (foreshow == nullptr || !camera || !(camera->size > 0)) return;
  const float pixelsPerUnit = runtime.Service<Input>().window.y / (2 * camera->size);
  const auto tracks = TracksOf(runtime.GetAssets().Xml(std::string(faceStates)));
  for (const Sprite* sprite : face.FindAllBelow<Sprite>()) {
    const Object& part = sprite->GetObject();
    const float scale = part.WorldTransform().xAxis.Length() * pixelsPerUnit;
    const auto name = [&](const Picture& picture, float least, float most) {
      // A sprite of no size of its own is as wide as its picture.
      const float width =
          (sprite->size.x > 0 ? sprite->size.x : picture.size.x / pictureUnitsPerWorldUnit) * scale;
      foreshow->AddWidths(picture, width * least, width * most, Foreshow::Motion::AsSprite);
    };
    const auto found = tracks.find(part.Id());
    const PartTracks still;
    const PartTracks& moves = found != tracks.end() ? found->second : still;
    if (const Picture* picture = FindPicture(runtime, sprite->PictureName())) {
      name(*picture, moves.least, moves.most);
    }
    for (const std::string& other : moves.pictures) {
      if (const Picture* picture = FindPicture(runtime, other)) {
        name(*picture, moves.least, moves.most);
      }
    }
  }
}

}  // namespace craterwind::fighter_presentation
