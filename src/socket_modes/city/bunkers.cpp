/*
 * Turns a tower's state into what shows on it. FlagOn sets the owner's colours, the HP fill and
 * the level, whose pictures and tint come from LevelDigits and LevelTint. HpDamagex handles a hit:
 * it sets the HP fill again and sends a number up from the tower, with BarTop giving the height of
 * the bar. Both classes write the fill of "HpLife", so the latest call decides what it shows.
 */
#include "socket_modes/city/bunkers.h"

#include <algorithm>
#include <limits>

#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace craterwind::socket_modes {
namespace {

constexpr int tenPicture = 10;

// The owner's flag colour and the layer of its tower's shield, by owner 1 to 4.
struct Owner {
  Color flag;
  int shieldLayer;
};
// The position is the owner's number less one, so the order matters.
constexpr std::array<Owner, 4> owners{{
    {{200, 20, 0, 255}, 25},
    {{0, 68, 190, 255}, 26},
    {{28, 135, 0, 255}, 27},
    {{217, 211, 0, 255}, 28},
}};

struct Band {
  int from, to;
  Color tint;
};
constexpr std::array<Band, 4> bands{{
    {21, 40, {20, 255, 20, 255}},
    {41, 60, {0, 200, 255, 255}},
    {61, 80, {255, 50, 255, 255}},
    {81, 100, {255, 255, 50, 255}},
}};

}  // namespace

// 7 gives {0, 7}, 42 gives {4, 2} and 105 gives {10, 5}, where the picture of ten stands for the
// first two figures; 110 and -1 both give {0, 0}.
std::array<int, 2> LevelDigits(int level) {
  constexpr int lastTwoDigit = 99, lastWithTen = 109, hundred = 100, ten = 10;
  if (level >= 0 && level < ten) return {0, level};
  if (level >= ten && level <= lastTwoDigit) return {level / ten, level % ten};
  if (level >= hundred && level <= lastWithTen) return {tenPicture, level - hundred};
  return {0, 0};
}

std::optional<Color> LevelTint(int level) {
  // Both ends of a band belong to it: 40 takes the first tint and 41 the second, while 20 and 101
  // match none.
  for (const Band& band : bands) {
    if (level >= band.from && level <= band.to) return band.tint;
  }
  return std::nullopt;
}

void BunkerManager::Read(Attributes& xml) {
  xml.Read("CountryId", CountryId);
  xml.Read("digits", NumberArray);
}

void BunkerManager::OnStart() { renderer = Flagship->Find<Sprite>(); }

void BunkerManager::FlagOn(int Colorxx, float WholeHp, float CurrentHp, int ClevelX) {
  // FlagOn may come before OnStart has found the sprite.
  if (!renderer) renderer = Flagship->Find<Sprite>();
  // Any other owner leaves the flag, shield and CountryId as they were, but the HP and level below
  // are still updated.
  if (Colorxx >= 1 && Colorxx <= static_cast<int>(owners.size())) {
    const Owner& owner = owners.at(static_cast<std::size_t>(Colorxx - 1));
    if (renderer) renderer->tint = owner.flag;
    Shield->layer = owner.shieldLayer;
    CountryId = Colorxx;
  }
  HpLife->SetFill(WholeHp > 0 ? CurrentHp / WholeHp : 0);
  const std::array<int, 2> digits = LevelDigits(ClevelX);
  const std::optional<Color> tint = LevelTint(ClevelX);
  PutDigit(*FirstDigit, digits[0], tint);
  PutDigit(*SecondDigit, digits[1], tint);
}

// A second call replaces the pictures; it never stacks them.
void BunkerManager::PutDigit(Object& holder, int picture, std::optional<Color> tint) const {
  holder.DestroyChildren();
  Object& digit = holder.Instantiate(NumberArray + std::to_string(picture));
  digit.angle = GetObject().angle;
  if (!tint) return;
  for (ui::Text* text : digit.FindAllBelow<ui::Text>()) text->SetColor(*tint);
}

void BunkerLife::HpDamagex(int Damage, int CRT, float WholeHp, float CurrentHp) {
  // HP below zero shows as an empty bar, and so does a whole of zero, which must not be divided
  // by; 30 of 120 fills a quarter.
  HpFill->SetFill(WholeHp > 0 ? std::max(CurrentHp, 0.0f) / WholeHp : 0);
  rising.Show(GetRuntime().GetWorld(),
              CRT == 1 ? "battle/fighter/fx/number_critical" : "battle/fighter/fx/number_damage",
              {.position = BaseDamage->WorldPosition()}, static_cast<float>(Damage), BarTop());
}

// The bar stands centred on its canvas, which hangs below the chat's view where that covers it.
float BunkerLife::BarTop() {
  Object& track = *HpFill->GetObject().Parent();
  const auto* canvas = track.Parent() != nullptr ? track.Parent()->Find<ui::Canvas>() : nullptr;
  auto* widget = track.Find<ui::Widget>();
  // Minus infinity lies below every height, so without a measurable bar there is no top to clear.
  if (canvas == nullptr || widget == nullptr) return -std::numeric_limits<float>::infinity();
  const float height = widget->Measure({ui::unbounded, ui::unbounded}).y;
  // Half the height, since the bar is centred, turned from canvas to world units: a height of 40
  // at 100 to the unit adds 0.2.
  return track.Parent()->WorldPosition().y + height / 2 / canvas->unit;
}

}  // namespace craterwind::socket_modes
