#include "practice/socket_modes/city_rules.h"

#include <algorithm>
#include <cmath>

namespace craterwind::practice::city {

float Elevation(float shootAngle, bool facingRight) {
  constexpr float whole = 360, half = 180;
  float aim = std::fmod(facingRight ? shootAngle : whole - shootAngle, whole);
  if (aim > half) aim -= whole;
  if (aim <= -half) aim += whole;
  return aim;
}

float TowerHp(int level, float base, float perLevel) {
  return base + perLevel * static_cast<float>(std::max(level - 1, 0));
}

bool OnPath(Vec2 from, Vec2 velocity, float gravity, Vec2 at, float slack, float longest,
            const std::function<bool(Vec2)>& inGround) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return false;
  // A shot that flies nearly straight up says little by its x: it is followed step by step, as the
  // clients fly it, so that it rises no higher than its speed carries it and drifts as it goes.
  constexpr float steep = 0.5f, step = 1.0f / 60;
  if (std::abs(velocity.x) < steep) {
    return turn::OnFlight({.from = from, .velocity = velocity, .pull = {0, -gravity}}, at, slack,
                          step, longest, inGround);
  }
  const float t = (at.x - from.x) / velocity.x;
  if (t < -slack / std::abs(velocity.x) || t > longest) return false;
  const auto place = [&](float s) {
    return Vec2{from.x + velocity.x * s, from.y + velocity.y * s - 0.5f * gravity * s * s};
  };
  if (std::abs(place(t).y - at.y) > slack) return false;
  // Every client's copy stops where it goes into the ground, a step in at most.
  if (!inGround) return true;
  for (float s = 0; s < t - step; s += step) {
    if (inGround(place(s))) return false;
  }
  return true;
}

namespace {

void Gather(const Element& element, const Affine& parent, Shapes& shapes) {
  Affine place = parent;
  std::string tag;
  if (element.name == "Object") {
    Attributes xml(element);
    Vec2 position, scale{1, 1};
    float degrees = 0;
    xml.Read("pos", position);
    xml.Read("angle", degrees);
    xml.Read("scale", scale);
    xml.Read("tag", tag);
    place = parent * Affine::Place(position, degrees, scale);
  }
  for (const Element& child : element.children) {
    Attributes xml(child);
    if (tag == "Shield" && child.name == "BoxCollider") {
      const Vec2 size = xml.Get<Vec2>("size"), offset = xml.Get("offset", Vec2{});
      const Vec2 a = place * (offset - size / 2), b = place * (offset + size / 2);
      const Vec2 low{std::min(a.x, b.x), std::min(a.y, b.y)};
      shapes.towers.push_back({low, Vec2{std::max(a.x, b.x), std::max(a.y, b.y)} - low});
    } else if (tag == "BigShield" && child.name == "CircleCollider") {
      shapes.domeCentre = place * xml.Get("offset", Vec2{});
      shapes.domeRadius = xml.Get<float>("radius") * place.xAxis.Length();
    } else {
      Gather(child, place, shapes);
    }
  }
}

// Whether `at` lies deeper than `depth` inside `box`; a negative depth reaches out of it.
bool Inside(Rect box, Vec2 at, float depth) {
  return at.x > box.min.x + depth && at.x < box.Max().x - depth && at.y > box.min.y + depth &&
         at.y < box.Max().y - depth;
}

}  // namespace

Shapes ShapesOf(const Element& scene) {
  Shapes shapes;
  Gather(scene, {}, shapes);
  return shapes;
}

bool Stops(const Shapes& shapes, Vec2 from, Vec2 at, float depth, bool stands) {
  constexpr float shotRadius = 0.15f;
  if (stands && shapes.domeRadius > 0 &&
      Distance(from, shapes.domeCentre) > shapes.domeRadius + shotRadius &&
      Distance(at, shapes.domeCentre) < shapes.domeRadius - depth) {
    return true;
  }
  return std::ranges::any_of(shapes.towers, [&](Rect box) {
    return !Inside(box, from, -shotRadius) && Inside(box, at, depth);
  });
}

Options BuyOptions(float sp, const OptionPrices& prices, const Wanted& wanted) {
  constexpr int mostRepeats = 5;
  constexpr int mostShells = 4;  // the client's options fit in its whole SP of 300
  const bool trident = wanted.trident && sp >= prices.trident;
  const float left = trident ? sp - prices.trident : sp;
  const float twice = std::max(prices.twice, 1.0f);
  const int doubles = std::min((std::clamp(wanted.numbshot, 1, mostRepeats) - 1) / 2,
                               static_cast<int>(std::max(left, 0.0f) / twice));
  const float afterDoubles = left - static_cast<float>(doubles) * twice;
  const float bomb = std::max(prices.bomb, 1.0f);
  const int shells = std::min(std::clamp(wanted.bombs, 0, mostShells),
                              static_cast<int>(std::max(afterDoubles, 0.0f) / bomb));
  return {.repeats = std::min(1 + 2 * doubles + (trident ? 2 : 0), mostRepeats),
          .shells = shells,
          .spLeft = afterDoubles - static_cast<float>(shells) * bomb};
}

// The turn battle's blast, over the fighters that the shield leaves open; the towers are fighters
// without stats of their own.
std::vector<turn::Blow> Blast(const battle_rules::ServerData& data, std::vector<Target>& targets,
                              const turn::Fighter& shooter, Vec2 at, int shells, Random& random) {
  std::vector<turn::Fighter> open{shooter};
  std::vector<std::size_t> index{0};
  for (std::size_t n = 0; n < targets.size(); ++n) {
    const Target& target = targets[n];
    if (target.sheltered || target.name == shooter.tag) continue;
    open.push_back({.tag = target.name,
                    .team = target.team,
                    .hp = target.hp,
                    .position = target.at,
                    .stats = target.stats});
    index.push_back(n);
  }
  // The city's fighters put on no status; a bomb adds to the blow, as in the turn battle.
  std::vector<turn::Blow> blows =
      turn::Blast(data, open, 0, turn::Payload{.shells = shells}, at, 0, random);
  for (turn::Blow& blow : blows) {
    const std::size_t n = index.at(static_cast<std::size_t>(blow.seat));
    targets.at(n).hp = open.at(static_cast<std::size_t>(blow.seat)).hp;
    blow.seat = static_cast<int>(n);
  }
  return blows;
}

}  // namespace craterwind::practice::city
