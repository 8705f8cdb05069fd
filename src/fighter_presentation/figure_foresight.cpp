#include "fighter_presentation/figure_foresight.h"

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

// The states of the face, as avatar/figure gives them to its animator, and of the figure itself.
constexpr std::string_view faceStates = "animators/avatar/face";
constexpr std::string_view figureStates = "animators/avatar/figure";

// What an animator's states do to one part.
struct PartTracks {
  std::vector<std::string> pictures;  // that it switches to
  float least = 1;                    // of its scale; it rests at 1
  float most = 1;
};

using Tracks = std::map<std::string, PartTracks, std::less<>>;

Tracks TracksOf(const Element& animator) {
  Tracks parts;
  for (const Element& state : animator.children) {
    for (const Element& track : state.children) {
      const std::string* target = track.Find("target");
      const std::string* property = track.Find("property");
      const std::string* keys = track.Find("keys");
      if (target == nullptr || property == nullptr || keys == nullptr) continue;
      // A scale of one side only is drawn at the scale of the longer side: one that squashes, as a
      // blink the eyes, keeps the part's width, and one that stretches, as a jump the body, makes
      // it as much larger.
      const bool oneSide = *property == "scaleX" || *property == "scaleY";
      if (*property != "picture" && *property != "scale" && !oneSide) continue;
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
        float value = std::abs(std::strtof(key.c_str() + colon + 1, nullptr));
        if (oneSide) value = std::max(value, 1.0f);
        part.least = std::min(part.least, value);
        part.most = std::max(part.most, value);
      }
    }
  }
  return parts;
}

// The tracks of the face's animator on `part`, scaled by those of the figure's on it and on each
// part that holds it, up to the figure.
PartTracks MovesOf(const Object& part, const Object& figure, const Object& face,
                   const Tracks& faceTracks, const Tracks& figureTracks) {
  PartTracks moves;
  // A part elsewhere that bears the name of one of the face's does not play its tracks.
  bool inFace = false;
  for (const Object* at = &part; at != nullptr; at = at->Parent()) {
    inFace = inFace || at == &face;
    if (at == &figure) break;
  }
  if (const auto found = faceTracks.find(part.Id()); inFace && found != faceTracks.end()) {
    moves = found->second;
  }
  for (const Object* at = &part; at != nullptr; at = at->Parent()) {
    if (const auto found = figureTracks.find(at->Id()); found != figureTracks.end()) {
      moves.least *= found->second.least;
      moves.most *= found->second.most;
    }
    if (at == &figure) break;
  }
  return moves;
}

}  // namespace

void ForeseeFigure(Runtime& runtime, const Object& figure, const Object& face) {
  auto* foreshow = runtime.FindService<Foreshow>();
  const Ref<Camera> camera = Camera::Main(runtime);
  if (foreshow == nullptr || !camera || !(camera->size > 0)) return;
  const float pixelsPerUnit = runtime.Service<Input>().window.y / (2 * camera->size);
  const Tracks faceTracks = TracksOf(runtime.GetAssets().Xml(std::string(faceStates)));
  const Tracks figureTracks =
      &figure != &face ? TracksOf(runtime.GetAssets().Xml(std::string(figureStates))) : Tracks{};
  for (const Sprite* sprite : figure.FindAllBelow<Sprite>()) {
    const Object& part = sprite->GetObject();
    const float scale = part.WorldTransform().xAxis.Length() * pixelsPerUnit;
    const auto name = [&](const Picture& picture, float least, float most) {
      // A sprite of no size of its own is as wide as its picture.
      const float width =
          (sprite->size.x > 0 ? sprite->size.x : picture.size.x / pictureUnitsPerWorldUnit) * scale;
      foreshow->AddWidths(picture, width * least, width * most, Foreshow::Motion::AsSprite);
    };
    const PartTracks moves = MovesOf(part, figure, face, faceTracks, figureTracks);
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
