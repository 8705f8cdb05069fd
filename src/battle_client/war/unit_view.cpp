/*
 * Holds what the war units have in common: ShowUnit stores level and team, dresses the sprites and
 * fills the plate, and the other methods update life, stock, hits and death. Livery and
 * MarkZoneFor read the stored level and team, so ShowUnit must run before them. Effects are made
 * in the world and not under the unit, so a blast can outlast the unit's hiding.
 */
#include "battle_client/war/unit_view.h"

#include <algorithm>
#include <utility>

#include "battle_protocol/battle_view.h"
#include "engine/draw/effects.h"
#include "engine/draw/sprite.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace craterwind::battle_client {
namespace {

using battle_protocol::blueTeam;
using battle_protocol::redTeam;

constexpr int highestLevel = 5;
constexpr Color redName{255, 40, 0, 200};
constexpr Color blueName{0, 150, 200, 200};
constexpr Vec2 numberLift{0, 1.5f};
constexpr float blastSeconds = 0.1f;  // until the smoke hides it

}  // namespace

void UnitView::ShowUnit(std::string name, const war::UnitState& unit) {
  // Keeps the pictures within levels 0 to 5, while the plate shows the number as it came: a unit
  // of level 7 reads "7" but wears level 5.
  level = std::clamp(unit.level, 0, highestLevel);
  team = unit.team;
  for (Sprite* sprite : GetObject().FindAllBelow<Sprite>()) {
    if (sprite->GetObject().tag != "Livery") continue;
    const std::string& picture = sprite->PictureName();
    // Cuts off the old parameters before adding new ones, so a second load does not pile them up:
    // "a?level=1&main=red" becomes "a?level=3&main=blue". A name without '?' is kept whole, as
    // `find` then gives npos.
    sprite->SetPicture(fmt::format("{}?{}", picture.substr(0, picture.find('?')), Livery()));
  }

  auto& label = PanelName->Part<ui::Text>("GuildName");
  label.SetText(std::move(name));
  // For any other team the label keeps the colour it has.
  if (team == redTeam || team == blueTeam) label.SetColor(team == redTeam ? redName : blueName);
  PanelName->Part<ui::Text>("leveltxt").SetText(std::to_string(unit.level));
  PanelName->Part<ui::Image>("ShieldBG").SetPicture(fmt::format("war/badge?{}", Livery()));
  ShowLife(unit.hp);
}

void UnitView::ShowStock(war::Ammunition stock) const {
  auto& BulletTxt = PanelName->Part<ui::Text>("BulletTxt");
  BulletTxt.SetText(fmt::format("{}/{}", stock.Bullet, stock.MaxBullet));
  BulletTxt.Show();
}

void UnitView::ShowHit(const war::sDamageHit& hit, std::string_view debris) {
  ShowLife(hit.hp);
  Effect(debris, EffectPos());
  rising.Show(GetRuntime().GetWorld(), "battle/fighter/fx/number_damage",
              Here(EffectPos() + numberLift), hit.damage);
}

void UnitView::ShowLife(battle_protocol::Gauge hp) const {
  PanelName->Part<ui::Slider>("hpSLider").Set(hp.Fraction());
}

void UnitView::MarkZoneFor(int viewerTeam) const {
  GetObject().Part("ZoneEffect").Show(viewerTeam == team);
}

int UnitView::ViewerTeam() const {
  const auto* screen = battle_protocol::FindBattleView(GetRuntime());
  // With no battle view there is no viewer to ask, and the answer is 0.
  return screen != nullptr ? screen->ViewerTeam() : 0;
}

// The battle server removes the object itself, a little later.
void UnitView::Death(float seconds) {
  GetObject().Part("ZoneEffect").Hide();
  After(seconds, [this] { Effect("blast", EffectPos()); });
  // The blast must come first, to cover the moment of vanishing: for `seconds` of 1 it starts at 1
  // and the unit hides at 1.1.
  After(seconds + blastSeconds, [this] { Hide(); });
}

Object& UnitView::Effect(std::string_view name, Vec2 position, float angle) const {
  return GetRuntime().GetWorld().Instantiate(fmt::format("war/fx/{}", name), Here(position, angle));
}

std::string UnitView::Livery() const {
  // Any team but red is drawn in blue.
  return fmt::format("level={}&main={}", level, team == redTeam ? "red" : "blue");
}

}  // namespace craterwind::battle_client
