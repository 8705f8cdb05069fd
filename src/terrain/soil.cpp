/*
 * Works out the colour of a single point of ground from its position, depth and slope. Body starts
 * from the plain colour, mixes in the pattern and darkens it with height; Cap then covers the
 * result, so it has to come second. Shapes are found as distances to an edge, which Cover turns
 * into a smooth share for Mix. What looks random is hashed from grid cells, so neighbouring points
 * agree on the same stone without any shared state.
 */
#include "terrain/soil.h"

#include <cstdint>
#include <vector>

#include "engine/core/error.h"
#include "engine/scene/assets.h"

namespace craterwind::terrain {
namespace {

// Toward the light, in the upper left.
constexpr Vec2 light{-0.55f, 0.83f};
// The ground darkens from this height down.
constexpr float shadeLine = -3;

struct Soils {
  explicit Soils(const Element& root) {
    // The first soil of a name wins, since emplace leaves an existing entry alone.
    for (const Element& child : root.children) byName.emplace(Attributes(child).Get("name"), child);
  }
  std::map<std::string, Soil, std::less<>> byName;
};

// The cast rounds toward zero, so without the correction -0.5 and 0.5 would share cell 0 and make
// it twice as wide.
int Floor(float value) { return static_cast<int>(value) - (value < 0 ? 1 : 0); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Four numbers from 0 to 1 that belong to one cell of a grid.
struct Dice {
  Dice(int x, int y) {
    // Unsigned, so that negative cells and overflowing products wrap around instead of being
    // undefined.
    bits =
        static_cast<std::uint32_t>(x) * 0x9E3779B1U ^ static_cast<std::uint32_t>(y) * 0x85EBCA77U;
    bits = (bits ^ bits >> 15) * 0x2C1B3C6DU;
    bits = (bits ^ bits >> 13) * 0x297A2D39U;
    bits ^= bits >> 16;
  }
  // Each number is one byte of the bits, so `which` runs from 0 to 3 and both 0 and 1 can come up.
  float operator[](int which) const { return static_cast<float>(bits >> 8 * which & 255) / 255; }

  std::uint32_t bits = 0;
};

// Smooth noise from 0 to 1 with one bump a unit.
float Wobble(float x, int row) {
  const int cell = Floor(x);
  const float t = x - static_cast<float>(cell);
  // The curve is flat at both ends of a cell, so neighbouring cells join without a kink.
  return Lerp(Dice(cell, row)[0], Dice(cell + 1, row)[0], t * t * (3 - 2 * t));
}

// How much of a pixel is covered by a shape whose edge is `inside` units away.
float Cover(float inside, float sharpness) { return Clamp01(inside * sharpness + 0.5f); }

}  // namespace

Soil::Soil(const Element& element) {
  Attributes xml(element);
  // The table has already used the name. It is read here again so that RejectUnread does not
  // complain about it.
  xml.Get("name");
  xml.ReadChoice("pattern", pattern,
                 {{"pebbles", Pattern::Pebbles},
                  {"boulders", Pattern::Boulders},
                  {"strata", Pattern::Strata},
                  {"bricks", Pattern::Bricks}});
  body = xml.Get<Color>("body");
  vein = xml.Get<Color>("vein");
  deep = xml.Get<Color>("deep");
  const auto stoneColor = xml.Get<Color>("stone");
  stone = stoneColor;
  stoneLight = stoneColor.Highlight();
  stoneShadow = stoneColor.Shadow();
  const auto capColor = xml.Get<Color>("cap");
  cap = capColor;
  capLight = xml.Get("capLight", capColor.Highlight());
  capShadow = xml.Get("capShadow", capColor.Shadow());
  xml.Read("capDepth", capDepth);
  xml.Read("drip", drip);
  xml.RejectUnread();
}

const Soil& Soil::Named(Assets& assets, std::string_view name) {
  const auto& soils = assets.Table<Soils>("tables/soils").byName;
  const auto found = soils.find(name);
  if (found == soils.end()) Fail("there is no soil \"{}\"", name);
  return found->second;
}

// Later layers cover earlier ones, so the large pebbles lie over the small ones. The darkening
// starts at height -3, reaches half at -8 and stops at 0.7 from -10 down; above -3 the share is
// negative and Mix clamps it to nothing.
Tone Soil::Body(const SoilSample& sample) const {
  Tone tone = body;
  switch (pattern) {
    case Pattern::Pebbles:
      AddStrata(sample, 2.1f, tone);
      AddPebbles(sample, 0.55f, 0.13f, tone);
      AddPebbles(sample, 1.7f, 0.45f, tone);
      break;
    case Pattern::Strata:
      AddStrata(sample, 0.95f, tone);
      AddPebbles(sample, 0.8f, 0.12f, tone);
      break;
    case Pattern::Boulders:
      AddBoulders(sample, tone);
      break;
    case Pattern::Bricks:
      AddBricks(sample, tone);
      break;
  }
  // By height: shading by depth would put a dark stripe under every cliff.
  tone.Mix(deep, std::min((shadeLine - sample.at.y) * 0.1f, 0.7f));
  return tone;
}

// Bands that half follow the surface, each with a lit upper edge.
void Soil::AddStrata(const SoilSample& sample, float spacing, Tone& tone) const {
  // Equals half the surface's height minus the point's, in bands: a surface 2 units higher lifts
  // the bands by 1. The 100 keeps band numbers positive at ordinary heights, so band and -band
  // pick different rows of noise.
  const float level = (sample.depth - sample.at.y) / 2 / spacing + 100;
  const int band = Floor(level);
  const float below = (level - static_cast<float>(band)) * spacing;
  // The vein starts at 0.08 to 0.38 of the band and ends at 0.6 to 0.96, so the two edges cannot
  // cross.
  const float from = spacing * (0.08f + 0.3f * Wobble(sample.at.x * 0.55f, band));
  const float to = spacing * (0.6f + 0.36f * Wobble(sample.at.x * 0.4f, -band));
  tone.Mix(vein, Cover(std::min(below - from, to - below), sample.sharpness));
  tone.Mix(stone, 0.4f * Cover(0.04f - std::abs(below - to), sample.sharpness));
}

// At most one stone a cell, and wholly inside it.
void Soil::AddPebbles(const SoilSample& sample, float cell, float share, Tone& tone) const {
  constexpr float flatness = 1.4f;
  const float y = sample.at.y * flatness / cell;
  const int row = Floor(y);
  const float x = sample.at.x / cell + 0.37f * static_cast<float>(row);
  const int column = Floor(x);
  const Dice dice(column, row);
  if (dice[0] > share) return;

  // In cells, the radius is 0.15 to 0.32. The centre strays by at most half of `room`, so a stone
  // ends 0.42 from the cell's middle at the furthest and leaves 0.08 for its dark rim.
  const float radius = 0.15f + 0.17f * dice[1];
  const float room = 0.84f - 2 * radius;
  const Vec2 off{x - static_cast<float>(column) - 0.5f - (dice[2] - 0.5f) * room,
                 y - static_cast<float>(row) - 0.5f - (dice[3] - 0.5f) * room};
  // Distances here are in cells, so the sharpness has to be pixels per cell.
  const float sharpness = sample.sharpness * cell;
  const float inside = radius - off.Length();
  if (inside < -0.08f) return;
  tone.Mix(deep, 0.75f * Cover(inside + std::min(0.055f / cell, 0.06f), sharpness));
  Tone pebble = stoneShadow;
  // Two smaller discs, each shifted further toward the light, leave the shadow colour showing on
  // the far side.
  pebble.Mix(stone, Cover(radius * 0.92f - (off - light * radius * 0.3f).Length(), sharpness));
  pebble.Mix(stoneLight, Cover(radius * 0.3f - (off - light * radius * 0.5f).Length(), sharpness));
  tone.Mix(pebble, Cover(inside, sharpness));
}

// Each point belongs to the nearest of a scattered set of centres.
void Soil::AddBoulders(const SoilSample& sample, Tone& tone) const {
  constexpr Vec2 cellsPerUnit{0.55f, 0.8f};
  struct Centre {
    Vec2 toward;
    float squared = 100;
    float variation = 0;
  } nearest, second;
  const Vec2 at = sample.at * cellsPerUnit;
  // A centre lies 0.1 to 0.9 into its cell. The nine cells around the point give squared distances
  // below 8, so the starting value of 100 is always replaced.
  for (int y = Floor(at.y) - 1; y <= Floor(at.y) + 1; ++y) {
    for (int x = Floor(at.x) - 1; x <= Floor(at.x) + 1; ++x) {
      const Dice dice(x, y);
      const Vec2 toward = Vec2{static_cast<float>(x) + 0.1f + 0.8f * dice[0],
                               static_cast<float>(y) + 0.1f + 0.8f * dice[1]} -
                          at;
      const Centre centre{toward, Dot(toward, toward), dice[2]};
      if (centre.squared < nearest.squared) {
        second = std::exchange(nearest, centre);
      } else if (centre.squared < second.squared) {
        second = centre;
      }
    }
  }
  // The difference of squares over twice the gap is the distance to the line midway between the
  // centres. With centres 0.2 and 0.8 away on opposite sides it is 0.6 / 2 = 0.3. Centres of
  // different cells are at least 0.2 apart, so the division holds.
  const Vec2 outward = second.toward - nearest.toward;
  const float apart = outward.Length();
  // The term for the distance from the centre wears the corners round.
  const float inside = (second.squared - nearest.squared) / (2 * apart) - 0.1f * nearest.squared;
  AddBlock(inside / cellsPerUnit.y, Dot(outward, light) / apart, nearest.variation,
           sample.sharpness, tone);
}

void Soil::AddBricks(const SoilSample& sample, Tone& tone) const {
  constexpr Vec2 brick{1.7f, 0.85f};
  constexpr float rounding = 0.2f;
  const int row = Floor(sample.at.y / brick.y);
  const float x = sample.at.x / brick.x + 0.5f * static_cast<float>(row) + 0.25f * Dice(0, row)[0];
  const int column = Floor(x);
  const Vec2 off{(x - static_cast<float>(column) - 0.5f) * brick.x,
                 sample.at.y - (static_cast<float>(row) + 0.5f) * brick.y};
  // How far the point lies outside an inner box that is `rounding` smaller on each side. It is
  // zero within that box, and measuring from it rounds the corners.
  const Vec2 beyond{std::max(std::abs(off.x) - brick.x / 2 + rounding, 0.0f),
                    std::max(std::abs(off.y) - brick.y / 2 + rounding, 0.0f)};
  const float facing = Dot({std::copysign(beyond.x, off.x), std::copysign(beyond.y, off.y)}, light);
  AddBlock(rounding - beyond.Length(), facing * 8, Dice(column, row)[2], sample.sharpness, tone);
}

// A bevelled block in its mortar. `facing` is how far its nearest edge looks toward the light.
void Soil::AddBlock(float inside, float facing, float variation, float sharpness,
                    Tone& tone) const {
  // Squaring keeps most blocks near the body colour: a variation of 0.5 adds only 0.175 of stone.
  tone.Mix(stone, variation * variation * 0.7f);
  const float bevel = Cover(0.15f - inside, sharpness);
  tone.Mix(facing > 0 ? stoneLight : deep, bevel * Clamp01(std::abs(facing)) * 0.42f);
  // Last, so that the mortar covers the bevel at the very edge.
  tone.Mix(vein, Cover(0.04f - inside, sharpness));
}

void Soil::Cap(const SoilSample& sample, Tone& tone) const {
  constexpr float castShadow = 0.3f;
  // A cheap way out for most points. With the default sizes it cuts at 2.7 units, while cap and
  // shadow reach deepest at steepness 1.4, about 1.72 * (0.8 + 0.3) = 1.9.
  if (sample.depth > 3 * (capDepth + drip) + castShadow) return;
  // Nothing grows or settles on a cliff.
  const float stretch = std::sqrt(1 + sample.steepness * sample.steepness);
  // Full up to steepness 1.4, half at 2 and gone from 2.6. The return is needed because the dark
  // rim below does not shrink with `hold`.
  const float hold = Clamp01((2.6f - sample.steepness) / 1.2f);
  if (hold == 0) return;

  const float x = sample.at.x * 1.5f + 1.2f * Wobble(sample.at.x * 0.7f, 1);
  const float along = 2 * (x - static_cast<float>(Floor(x))) - 1;
  const float scallop = (1 - along * along) * (0.35f + 0.65f * Dice(Floor(x), 2)[0]);
  const float thickness = (capDepth + drip * scallop) * hold;
  // Turns the depth straight down into the distance from a sloping surface, so the cap keeps its
  // thickness: at steepness 1 a depth of 1 counts as 0.71.
  const float depth = sample.depth / stretch;
  const float inside = thickness - depth;

  // From the widest to the narrowest: a faint shadow, a dark rim, then the turf over both.
  tone.Mix(deep, 0.4f * hold * Cover(inside + castShadow, sample.sharpness));
  tone.Mix(deep, Cover(inside + 0.055f, sample.sharpness));
  Tone turf = capShadow;
  turf.Mix(cap, Cover(inside - 0.17f, sample.sharpness));
  const float lit = capDepth * (0.3f + 0.2f * Wobble(sample.at.x * 1.9f, 3)) * hold;
  turf.Mix(capLight, Cover(lit - depth, sample.sharpness));
  tone.Mix(turf, Cover(inside, sample.sharpness));
}

}  // namespace craterwind::terrain
