// What a kind of ground looks like, from assets/tables/soils.xml.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/geometry.h"

namespace craterwind::inline engine {
class Assets;
struct Element;
}  // namespace craterwind::inline engine

namespace craterwind::terrain {

// A colour to compute with: channels from 0 to 255.
struct Tone {
  float r = 0;
  float g = 0;
  float b = 0;

  Tone() = default;
  Tone(Color color) : r(color.r), g(color.g), b(color.b) {}
  // `share` is clamped to 0..1.
  void Mix(Tone other, float share) {
    share = Clamp01(share);
    r += (other.r - r) * share;
    g += (other.g - g) * share;
    b += (other.b - b) * share;
  }
};

// A place inside the ground.
struct SoilSample {
  Vec2 at;
  float depth = 0;      // straight down from the surface
  float steepness = 0;  // the surface's slope, without its sign
  float sharpness = 0;  // pixels per unit, for smooth edges
};

// <Soil name="meadow" pattern="pebbles" body="#9A5B34" vein="#80482B" stone="#C9A27A"
//       deep="#4A2B33" cap="leaf" capDepth="0.55" drip="0.25"/>
class Soil {
 public:
  explicit Soil(const Element& element);
  static const Soil& Named(Assets& assets, std::string_view name);

  // Stones and strata, without the cap.
  Tone Body(const SoilSample& sample) const;
  // Lays the grass, snow or sand over the body.
  void Cap(const SoilSample& sample, Tone& tone) const;
  Tone Deep() const { return deep; }

 private:
  enum class Pattern { Pebbles, Boulders, Strata, Bricks };

  void AddStrata(const SoilSample& sample, float spacing, Tone& tone) const;
  void AddPebbles(const SoilSample& sample, float cell, float share, Tone& tone) const;
  void AddBoulders(const SoilSample& sample, Tone& tone) const;
  void AddBricks(const SoilSample& sample, Tone& tone) const;
  void AddBlock(float inside, float facing, float variation, float sharpness, Tone& tone) const;

  Pattern pattern = Pattern::Pebbles;
  Tone body, vein, deep;
  Tone stone, stoneLight, stoneShadow;
  Tone cap, capLight, capShadow;
  float capDepth = 0.55f;
  float drip = 0.25f;  // how far the cap's scallops hang down
};

}  // namespace craterwind::terrain
