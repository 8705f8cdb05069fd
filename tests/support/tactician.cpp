/*
 * Plays a fighter by a loop that looks at the battle, then moves, turns or shoots. Play picks the
 * nearest foe and hands over to Approach, Walk or Shoot, each of which waits over many frames;
 * commands and foes are therefore tested again after a wait. Aiming rests on FlightTo, which
 * solves the shot's parabola for the barrel's present angle: PowerFor turns it into a power, and
 * HasClearShot follows it through the ground.
 */
#include "tests/support/tactician.h"

#include <algorithm>
#include <cmath>

#include "battle_rules/map/map_connector.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/rules/bot_aim.h"
#include "engine/physics/body.h"

namespace craterwind::test {
namespace {

using battle_rules::MotorRB;
namespace item = battle_protocol::item;
namespace motor = battle_protocol::motor;

constexpr float spForAShot = 70;
// The bar is held in proportion to the power: 0.5 takes 1.85 s.
constexpr float secondsForFullBar = 3.7f;
constexpr float safeDistance = 5;  // from its own blast
constexpr int stepsBeforeFiringBlind = 6;
constexpr LayerMask ground = LayerBit(battle_protocol::layer::ground);

struct Flight {
  Vec2 start;
  Vec2 velocity;
  Vec2 pull;
  float seconds = 0;

  Vec2 After(float time) const { return start + velocity * time + pull * (time * time / 2); }
};

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Finds the speed along the barrel's present direction that reaches the target, with wind and
// gravity summed into one constant pull. The barrel itself is not turned.
std::optional<Flight> FlightTo(const MotorRB& fighter, Vec2 target) {
  const auto& wind = fighter.Battle().windMill->GetObject().Get<ForceArea>();
  const Vec2 pull =
      fighter.Service<Physics>().Gravity() + Vec2{wind.magnitude, 0}.Rotated(wind.angle);
  const Vec2 start = fighter.playerMan->bulletSpawnPoint->WorldPosition();
  const Vec2 barrel = Vec2{fighter.legs.FacingRight() ? 1.0f : -1.0f, 0}.Rotated(
      std::nearbyint(fighter.playerMan->ArrowPanel->WorldAngle()));
  // Across the barrel only the pull moves the shot, which gives the time.
  const Vec2 way = target - start;
  // With barrel (1, 0), pull (0, -10) and way (6, -5), the time is sqrt(2 * -5 / -10) = 1 and the
  // speed -60 / -10 / 1 = 6.
  const float seconds = std::sqrt(2 * Cross(barrel, way) / Cross(barrel, pull));
  const float speed = Cross(way, pull) / Cross(barrel, pull) / seconds;
  // A target on the wrong side of the barrel's line gives the root of a negative number, and a
  // pull along the barrel divides by zero; neither leaves a finite speed. A speed of zero or less
  // would mean firing backwards.
  if (!std::isfinite(speed) || speed <= 0) return std::nullopt;
  return Flight{start, barrel * speed, pull, seconds};
}

float X(const MotorRB& fighter) { return fighter.GetObject().position.x; }

}  // namespace

std::optional<float> PowerFor(const MotorRB& fighter, Vec2 target) {
  const auto flight = FlightTo(fighter, target);
  if (!flight) return std::nullopt;
  return flight->velocity.Length() / battle_rules::fullPowerSpeed;
}

void Tactician::OnCreate() {
  fighter = GetObject().Get<MotorRB>();
  // Seeded from the runtime's own generator, so the same seed gives the same thinking times and
  // errors.
  random = Random(GetRuntime().Rng().Bits());
  Start(Play());
}

Routine Tactician::Play() {
  for (int steps = 0; commands && !fighter->isDead;) {
    // Waiting at the head of the loop means that each `continue` below still lets frames pass.
    co_await Seconds(0.2f);
    if (!fighter->arms.CanArm() || fighter->spEnergy < spForAShot) continue;
    const Ref<MotorRB> foe = NearestFoe();
    if (!foe) {
      // Between the waves of an escort it keeps up with the friend.
      const Ref<MotorRB> last = fighter->Battle().roster.motorRb.back();
      if (last && X(*last) > X(*fighter)) co_await Approach(X(*last));
      continue;
    }

    const float offset = X(*foe) - X(*fighter);
    if (std::abs(offset) < safeDistance && steps < stepsBeforeFiringBlind) {
      ++steps;
      // Mirrors the foe's offset to back away: at 10 with a foe at 12, it heads for 8.
      co_await Approach(X(*fighter) - offset);
    } else if ((offset > 0) != fighter->legs.FacingRight()) {
      co_await Walk(offset > 0, 0);
    } else if (HasClearShot(foe->BasePositionDamage()) || ++steps > 2 * stepsBeforeFiringBlind) {
      steps = 0;
      co_await Shoot(foe);
    } else {
      co_await Approach(X(*foe));
    }
  }
}

// One stretch toward `x`, with a jump if it gets nowhere.
Routine Tactician::Approach(float x) {
  const float from = X(*fighter);
  // Walking is timed and does not stop at `x`. The ground is checked again before the jump, since
  // the walk may have moved the fighter.
  if (!IsSafeAhead(x > from)) co_return;
  co_await Walk(x > from, 0.8f);
  if (!commands || std::abs(X(*fighter) - from) > 0.3f || !IsSafeAhead(x > from)) co_return;
  commands->Send(motor::onJump{});
  co_await Walk(x > from, 0.5f);
  co_await Seconds(1);
}

Routine Tactician::Walk(bool right, float seconds) {
  if (!commands) co_return;
  right ? commands->Send(motor::WalkRight{}) : commands->Send(motor::WalkLeft{});
  if (seconds > 0) co_await Seconds(seconds);
  // This one command ends a walk in either direction. With zero seconds it follows at once, which
  // serves to turn the fighter.
  if (commands) commands->Send(motor::WalkStopL{});
}

Routine Tactician::Shoot(Ref<MotorRB> foe) {
  co_await Seconds(skill.thinkSeconds * random.Float(0.5f, 1.5f));
  if (!commands || !foe) co_return;
  Arm();
  commands->Send(motor::StartFire{});
  // Worked out once for how long to hold and again at release, as the foe or the wind may have
  // changed meanwhile. Without a foe or a solution it is 0.5.
  const auto power = [&] {
    return foe ? PowerFor(*fighter, foe->BasePositionDamage()).value_or(0.5f) : 0.5f;
  };
  co_await Seconds(std::min(power(), 1.0f) * secondsForFullBar);
  const float error = random.Float(-skill.aimError, skill.aimError);
  if (commands) commands->Send(motor::EndFire{power() + error});
}

// It asks for all that it would like; the battle server refuses what it cannot have.
void Tactician::Arm() {
  const auto& items = fighter->specials.itemData;
  const auto potion = std::ranges::find(items, item::heal);
  if (potion != items.end() && fighter->Hp().Fraction() < 0.4f) {
    // The command takes the potion's position in the item list, not its kind.
    commands->Send(motor::useItem{static_cast<int>(potion - items.begin())});
  }
  commands->Send(motor::Pow{});
  commands->Send(motor::WeaponSpecial{});
  if (random.Int(0, 3) == 0) commands->Send(motor::WeaponMove{});
  commands->Send(motor::AddShell{});
}

// Compares horizontal distance alone. The earlier in the roster wins a tie, and the result is
// empty when no living foe is left.
Ref<MotorRB> Tactician::NearestFoe() const {
  Ref<MotorRB> nearest;
  const auto distance = [this](const MotorRB& other) { return std::abs(X(other) - X(*fighter)); };
  for (const Ref<MotorRB>& other : fighter->Battle().roster.heroObj) {
    if (!other || other->isDead || other->Side() == fighter->Side()) continue;
    if (!nearest || distance(*other) < distance(*nearest)) nearest = other;
  }
  return nearest;
}

bool Tactician::HasClearShot(Vec2 target) const {
  const auto flight = FlightTo(*fighter, target);
  if (!flight || *PowerFor(*fighter, target) > fighter->arms.CurrentRange()) return false;
  constexpr int pieces = 12;
  // The curve is tested as 12 straight pieces: a flight of 1.2 s is cut every 0.1 s.
  const float step = flight->seconds / pieces;
  for (int piece = 0; piece < pieces; ++piece) {
    const Vec2 from = flight->After(step * static_cast<float>(piece));
    const Vec2 way = flight->After(step * static_cast<float>(piece + 1)) - from;
    const auto hit = Service<Physics>().Raycast(from, way / way.Length(), way.Length(), ground);
    // The first ground struck decides: within 2 units of the target still counts as a clear shot.
    if (hit) return Distance(hit->point, target) < 2;
  }
  return true;
}

bool Tactician::IsSafeAhead(bool right) const {
  const float sign = right ? 1.0f : -1.0f;
  const Vec2 here = GetObject().position;
  const Ref<Object> beam = fighter->Battle().Map().BeamMiddle;
  // To the right, this rules out a shown beam from 0.5 behind to 4.5 ahead; to the left it is
  // mirrored.
  if (beam && beam->Shown() && std::abs(beam->position.x - here.x - sign * 2) < 2.5f) return false;
  // Rays fall from height 3 to -11 at 1, 2 and 3 units ahead. One that finds no ground is enough
  // to refuse the way.
  return std::ranges::all_of(std::array{1.0f, 2.0f, 3.0f}, [&](float ahead) {
    return Service<Physics>().Raycast({here.x + sign * ahead, 3}, {0, -1}, 14, ground).has_value();
  });
}

}  // namespace craterwind::test
