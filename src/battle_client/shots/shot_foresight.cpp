#include "battle_client/shots/shot_foresight.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "battle_client/shots/shot_looks.h"
#include "battle_protocol/vocabulary.h"
#include "common/server_objects.h"
#include "engine/core/error.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/draw/effects.h"
#include "engine/draw/foreshow.h"
#include "engine/draw/placing.h"
#include "engine/scene/assets.h"
#include "fighter_presentation/parts/fighter_charge.h"

namespace craterwind::battle_client {
namespace {

// Where the numbers that pop up over a fighter are, as templates and in the assets' folder.
constexpr std::string_view numbers = "battle/fighter/fx";
constexpr std::string_view numberTemplates = "templates/battle/fighter/fx";
// A particle's size varies by this much about its style's.
constexpr float particleSpread = 1.2f;
// The fires that a burning shot and a fire bomb leave on the ground.
constexpr std::string_view standingFires[] = {"battle/hazard/arrow_fire",
                                              "battle/hazard/bomb_fire"};

// How much an object and what it holds may be scaled, from one end to the other.
struct Span {
  float least = 1;
  float most = 1;
  Span operator*(Span other) const { return {least * other.least, most * other.most}; }
};

Span Across(float one, float other) { return {std::min(one, other), std::max(one, other)}; }

// The range of scale that an object's animator plays on it, from its states' scale keys, as if all
// of its tracks played on the object itself.
Span AnimatedScale(Runtime& runtime, const Element& object) {
  Span span{};
  bool keyed = false;
  for (const Element& child : object.children) {
    const std::string* states = child.name == "Animator" ? child.Find("states") : nullptr;
    if (states == nullptr) continue;
    const Element& animator = runtime.GetAssets().Xml("animators/" + *states);
    for (const Element& state : animator.children) {
      for (const Element& track : state.children) {
        const std::string* property = track.Find("property");
        const std::string* keys = track.Find("keys");
        // "scaleX" and "scaleY" stretch it one way, which its longer side follows.
        if (property == nullptr || !property->starts_with("scale") || keys == nullptr) continue;
        // "time:value time:value", a value being one number or "x y" joined by a comma.
        std::istringstream words(*keys);
        for (std::string key; words >> key;) {
          const auto colon = key.find(':');
          if (colon == std::string::npos) continue;
          const float value = std::abs(std::strtof(key.c_str() + colon + 1, nullptr));
          span = keyed ? Span{std::min(span.least, value), std::max(span.most, value)}
                       : Span{value, value};
          keyed = true;
        }
      }
    }
  }
  return span;
}

float ScaleOf(const Element& object) {
  const std::string* scale = object.Find("scale");
  if (scale == nullptr) return 1;
  std::istringstream numbers(*scale);
  float x = 1;
  float y = 0;
  numbers >> x;
  if (!(numbers >> y)) y = x;
  return std::max(std::abs(x), std::abs(y));
}

class Foreseer {
 public:
  Foreseer(Runtime& runtime, float pixelsPerUnit)
      : runtime(runtime), foreshow(runtime.Service<Foreshow>()), pixelsPerUnit(pixelsPerUnit) {}

  // What another layer shows, as the minimap's marker of a shot, is named at the battle camera's
  // sizes all the same: the minimap's tiny copies are drawn from a larger size that is kept.
  void Walk(const Element& element, Span scale) {
    if (element.name == "Object" || element.name == "Template") {
      scale = scale * Span{ScaleOf(element), ScaleOf(element)} * AnimatedScale(runtime, element);
    }
    if (element.name == "Sprite") Sprite(element, scale);
    if (element.name == "Particles") Particles(element, scale);
    if (element.name == "FloatingNumber") Number(element);
    for (const Element& child : element.children) Walk(child, scale);
  }

 private:
  const Picture* PictureOf(const Element& element) const {
    const std::string* name = element.Find("picture");
    return name != nullptr ? FindPicture(runtime, *name) : nullptr;
  }

  static Vec2 SizeOf(const Element& element, Vec2 fallback) {
    const std::string* size = element.Find("size");
    if (size == nullptr) return fallback;
    std::istringstream numbers(*size);
    Vec2 read = fallback;
    numbers >> read.x;
    if (!(numbers >> read.y)) read.y = read.x;
    return read;
  }

  void Sprite(const Element& element, Span scale) {
    const Picture* picture = PictureOf(element);
    if (picture == nullptr || picture->slice > 0) return;
    const Vec2 size = SizeOf(element, picture->size / pictureUnitsPerWorldUnit);
    // A sprite stretches its picture to its size, as a round glow to a blaze's wide patch.
    foreshow.AddWidths(*picture, std::abs(size.x) * scale.least * pixelsPerUnit,
                       std::abs(size.x) * scale.most * pixelsPerUnit, Foreshow::Motion::AsSprite,
                       size.x != 0 ? std::abs(size.y / size.x) : 0);
  }

  void Particles(const Element& element, Span scale) {
    const Picture* picture = PictureOf(element);
    if (picture == nullptr) return;
    const Vec2 size = SizeOf(element, {1, 1});
    const Span spread{1 / particleSpread, particleSpread};
    // A particle's size is its width, in world units.
    Name(*picture, 1, scale * spread * Across(size.x, size.y), Foreshow::Motion::Glides);
  }

  // Its characters, in type of its size in world units, popping up from nothing, as
  // FloatingNumber draws them. What its object's scale does it ignores, as the number does.
  void Number(const Element& element) {
    const auto attribute = [&](std::string_view name, std::string_view fallback) {
      const std::string* value = element.Find(name);
      return value != nullptr ? *value : std::string(fallback);
    };
    const float size = std::strtof(attribute("size", "0.8").c_str(), nullptr) * pixelsPerUnit;
    std::string line = attribute("leftText", "");
    if (attribute("showNumber", "true") == "true") line += "0123456789";
    foreshow.AddType(draw::Text{.line = std::move(line), .font = {size}, .outline = palette::ink},
                     0, size * FloatingNumber::MostSwell());
  }

  // At every size that it takes while it is drawn `width` world units wide, times `scale`.
  void Name(const Picture& picture, float width, Span scale, Foreshow::Motion motion) {
    foreshow.AddWidths(picture, width * scale.least * pixelsPerUnit,
                       width * scale.most * pixelsPerUnit, motion);
  }

  Runtime& runtime;
  Foreshow& foreshow;
  float pixelsPerUnit;
};

float PixelsPerUnit(Runtime& runtime) {
  const Ref<Camera> camera = Camera::Main(runtime);
  if (!camera || !(camera->size > 0)) return 0;
  return runtime.Service<Input>().window.y / (2 * camera->size);
}

void ForeseeEntry(Runtime& runtime, std::string_view table, const std::string& name) {
  const auto* entry = runtime.GetAssets().Table<common::ServerObjects>(table).GetObjectByName(name);
  if (entry != nullptr) ForeseeTemplate(runtime, entry->Prefab, entry->parameters);
}

// The numbers that a hit, a heal or a curse pops up over a fighter.
void NameNumbers(Runtime& runtime, float pixelsPerUnit) {
  if (!(pixelsPerUnit > 0)) return;
  for (const std::string& name : runtime.GetAssets().List(numberTemplates, ".xml")) {
    if (!name.starts_with("number_")) continue;
    Foreseer(runtime, pixelsPerUnit)
        .Walk(runtime.GetAssets().TemplateTree(fmt::format("{}/{}", numbers, name)), {});
  }
}

}  // namespace

void ForeseeTemplate(Runtime& runtime, std::string_view name, const Parameters& parameters) {
  const float pixelsPerUnit = PixelsPerUnit(runtime);
  if (!(pixelsPerUnit > 0)) return;
  Foreseer(runtime, pixelsPerUnit).Walk(runtime.GetAssets().TemplateTree(name, parameters), {});
}

void ForeseeFighting(Runtime& runtime) {
  // And the fires that a burning shot leaves on the ground, small and large; a heal's flashes and
  // crosses; the markers over a fighter's head, hidden until it burns, is stunned or cursed; and
  // the marker that the minimap shows of a shot in flight; the bomb in a fighter's hand as a
  // battle item is loaded; the dust that a mount's steps kick up; the aura of an armed power shot
  // and the glow of a charged one; the shields of a special; and the mist and shards of a fighter
  // that freezes and thaws.
  for (const std::string_view name :
       {"battle_client/launch", "battle_client/shot_holder", "battle/fighter/hand",
        "avatar/mount/dust", "battle/fighter/fx/hit_stars", "battle/fighter/fx/hit_sparks",
        "battle/hazard/arrow_fire", "battle/hazard/bomb_fire", "battle/fighter/fx/heal",
        "battle/fighter/markers", "battle/fighter/fx/scream", "battle/fighter/fx/charge",
        "battle/fighter/fx/dshield", "battle/fighter/fx/vshield", "battle/fighter/fx/vshield_end",
        "battle/fighter/fx/ice_mist", "battle/fighter/fx/ice_shatter"}) {
    ForeseeTemplate(runtime, name);
  }
  NameNumbers(runtime, PixelsPerUnit(runtime));
}

void ForeseeInset(Runtime& runtime, float pixelsPerUnit) {
  if (!(pixelsPerUnit > 0)) return;
  for (const std::string_view name : standingFires) {
    Foreseer(runtime, pixelsPerUnit).Walk(runtime.GetAssets().TemplateTree(name), {});
  }
}

void ForeseeMount(Runtime& runtime, int mountId) {
  if (mountId <= battle_protocol::mount::none || mountId >= battle_protocol::mountCount) return;
  ForeseeTemplate(runtime, fmt::format("battle/fighter/fx/mount_{}", mountId));
}

void ForeseeShots(Runtime& runtime, int weaponId, int level) {
  const std::string name = fmt::format("Bullet_{}_{}", weaponId, level);
  ForeseeEntry(runtime, shotPictures, name);
  ForeseeEntry(runtime, shotImpacts, name);
  // The glow on its tip as its special or a power shot charges: its motes are the weapon's own, as
  // a spear's leaves, which the glow named for any weapon does not show.
  using fighter_presentation::FighterCharge;
  const auto& charges = runtime.GetAssets().Xml(FighterCharge::effects).children;
  const float pixelsPerUnit = PixelsPerUnit(runtime);
  if (!InRange(charges, weaponId) || !(pixelsPerUnit > 0)) return;
  Foreseer(runtime, pixelsPerUnit)
      .Walk(runtime.GetAssets().TemplateTree("battle/fighter/fx/charge",
                                             At(charges, weaponId).attributes),
            {1, FighterCharge::powerScale});
}

void ForeseeItem(Runtime& runtime, int item) {
  namespace kind = battle_protocol::item;
  // As the referee loads them, by the names of the shots' tables.
  constexpr std::pair<int, std::string_view> bombs[] = {
      {kind::iceBomb, "IceBomb"}, {kind::fireBomb, "FireBomb"}, {kind::siegeBomb, "SiegeBomb"}};
  for (const auto& [bomb, name] : bombs) {
    if (bomb != item) continue;
    ForeseeEntry(runtime, shotPictures, std::string(name));
    ForeseeEntry(runtime, shotImpacts, std::string(name));
  }
}

void ForeseeMonsterShots(Runtime& runtime, int monsterType) {
  const std::string name = fmt::format("Enemy_{}", monsterType);
  ForeseeEntry(runtime, shotPictures, name);
  ForeseeEntry(runtime, shotImpacts, name);
}

}  // namespace craterwind::battle_client
