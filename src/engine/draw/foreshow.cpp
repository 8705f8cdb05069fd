#include "engine/draw/foreshow.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/sprite.h"
#include "engine/scene/assets.h"

namespace craterwind::inline engine {
namespace {

// The window keeps a gliding picture in steps of half an octave of its own size, finer by this much
// than it is shown, and an upright one that changes size in steps of a quarter octave: a size takes
// the step at or above it, but for a slack of a twentieth of a step.
constexpr float glidingFineness = 1.3f;
constexpr float glidingSteps = 2;  // an octave
constexpr float uprightSteps = 4;
constexpr float stepSlack = 0.05f;
// What is shown with a longer side smaller than this is drawn from a larger size that is kept.
constexpr float fewestPixels = 8;
// A picture is named no wider than this: a scale gone wrong in a template must not fill the
// caches with bitmaps of the window's size.
constexpr float mostPixels = 2048;

}  // namespace

void Foreshow::AddWidths(const Picture& picture, float least, float most, Motion motion,
                         float aspect) {
  if (!taken || !(picture.size.x > 0) || !(picture.size.y > 0)) return;
  if (!(aspect > 0)) aspect = picture.size.y / picture.size.x;
  const Vec2 box{picture.size.x, picture.size.x * aspect};
  least = std::max(least, fewestPixels * box.x / std::max(box.x, box.y));
  most = std::min(most, mostPixels);
  if (!(most >= least)) return;
  const float natural = picture.size.x;  // pixels wide at a scale of 1
  const auto name = [&](float wide, bool gliding) {
    const float fineness = gliding ? glidingFineness : 1;
    const float steps = gliding ? glidingSteps : uprightSteps;
    const float step = std::ceil(steps * std::log2(wide * fineness / natural) - stepSlack);
    // An upright one covers whole pixels, as many as the step's width rounds to.
    const float scale = gliding ? std::exp2(step / steps) / fineness
                                : std::round(natural * std::exp2(step / steps)) / natural;
    pending.push_back({.picture = &picture,
                       .box = {{}, box},
                       .transform = {{scale, 0}, {0, scale}, {}},
                       .glides = gliding,
                       .passing = true});
  };
  const auto glides = [&](float wide) {
    return motion == Motion::Glides ||
           (motion == Motion::AsSprite && Sprite::Glides(wide, wide * aspect));
  };
  // Walked in the finer of the two steps, so that no step between the two ends is missed; a size
  // named twice costs its drawer a look in a cache.
  const float ratio = std::exp2(1 / uprightSteps);
  for (float wide = least;; wide *= ratio) {
    const float shown = std::min(wide, most);
    name(shown, glides(shown));
    if (shown >= most) break;
  }
  // A sprite that grows past the area at which it snaps glides up to there.
  const float lastGliding = std::sqrt(Sprite::largestGlidingArea / aspect);
  if (motion == Motion::AsSprite && least < lastGliding && lastGliding < most) {
    name(lastGliding, true);
  }
}

}  // namespace craterwind::inline engine
