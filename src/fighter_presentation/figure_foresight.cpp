#include "fighter_presentation/figure_foresight.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "engine/animation/animation_set.h"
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

// The battle camera's window pixels to the world unit, or 0 before there is one.
float PixelsPerUnit(Runtime& runtime) {
  const Ref<Camera> camera = Camera::Main(runtime);
  if (!camera || !(camera->size > 0)) return 0;
  return runtime.Service<Input>().window.y / (2 * camera->size);
}

// The most that `set`'s states scale each side of what lies at `part`, by their keys on it and on
// each part that holds it up to `animated`.
Vec2 MostScale(const AnimationSet& set, const Object& part, const Object& animated) {
  Vec2 most{1, 1};
  for (const Object* at = &part; at != nullptr; at = at->Parent()) {
    Vec2 here{1, 1};
    for (const AnimationState& state : set.states) {
      for (const AnimationTrack& track : state.tracks) {
        const std::string& target = set.targets[track.target];
        if (target != at->Id() && !(at == &animated && target == ".")) continue;
        const bool alongX =
            track.property == AnimatedProperty::Scale || track.property == AnimatedProperty::ScaleX;
        const bool alongY =
            track.property == AnimatedProperty::Scale || track.property == AnimatedProperty::ScaleY;
        for (const AnimationTrack::Key& key : track.keys) {
          if (alongX) here.x = std::max(here.x, std::abs(key.value));
          if (alongY) here.y = std::max(here.y, std::abs(key.value));
        }
      }
    }
    most = {most.x * here.x, most.y * here.y};
    if (at == &animated) break;
  }
  return most;
}

}  // namespace

void ForeseeFigure(Runtime& runtime, const Object& figure, const Object& face) {
  auto* foreshow = runtime.FindService<Foreshow>();
  const float pixelsPerUnit = PixelsPerUnit(runtime);
  if (foreshow == nullptr || !(pixelsPerUnit > 0)) return;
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

void ForeseeStretched(Runtime& runtime, const Object& animated, std::string_view states) {
  auto* foreshow = runtime.FindService<Foreshow>();
  const float pixelsPerUnit = PixelsPerUnit(runtime);
  if (foreshow == nullptr || !(pixelsPerUnit > 0)) return;
  const auto& set = runtime.GetAssets().Table<AnimationSet>(fmt::format("animators/{}", states));
  // Any angle but none draws from the same size as another: a fighter on a slope tilts its ice.
  constexpr float tilt = 3;  // degrees
  for (const Sprite* sprite : animated.FindAllBelow<Sprite>()) {
    const Picture* picture = FindPicture(runtime, sprite->PictureName());
    if (picture == nullptr || picture->slice > 0) continue;
    const Object& part = sprite->GetObject();
    const Affine world = part.WorldTransform();
    const Vec2 size = sprite->size.x > 0 ? sprite->size : picture->size / pictureUnitsPerWorldUnit;
    // Its scale from picture units to the window's pixels, a side at a time.
    const Vec2 rest = Vec2{world.xAxis.Length() * size.x / picture->size.x,
                           world.yAxis.Length() * size.y / picture->size.y} *
                      pixelsPerUnit;
    const auto name = [&](Vec2 scale, float angle) {
      const Vec2 shown{picture->size.x * scale.x, picture->size.y * scale.y};
      foreshow->Add({.picture = picture,
                     .box = {{}, picture->size},
                     .transform = Affine::Place({}, angle, scale),
                     .glides = Sprite::Glides(shown.x, shown.y)});
    };
    // Upright, a pixel larger each way: where the frame meets it between pixels it covers one
    // more, and the card draws the one less from this one.
    name({rest.x + 1 / picture->size.x, rest.y + 1 / picture->size.y}, 0);
    name(rest, tilt);
    const Vec2 most = MostScale(set, part, animated);
    if (most.x > 1 || most.y > 1) name({rest.x * most.x, rest.y * most.y}, tilt);
  }
}

}  // namespace craterwind::fighter_presentation
