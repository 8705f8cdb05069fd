/*
 * Carries a battle from one turn to the next and keeps nothing between calls: lasting changes go
 * into the arguments that the caller hands in. A seat number is an index into the fighters, so
 * their order has to match the seats. NextActor finds who acts and BeginOwnTurn readies that
 * fighter; what it armed becomes a Payload, which gives the number of projectiles for a Volley and
 * the strength of a Blast. Blast writes the lost HP and the frozen turns that Winner and NextActor
 * read afterwards.
 */
#include "practice/socket_modes/turn_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "battle_rules/rules/bot_aim.h"
#include "battle_rules/rules/damage.h"
#include "battle_rules/rules/shot.h"
#include "terrain/landscape.h"

namespace craterwind::practice::turn {
namespace {

// Turns alternate between the teams.
constexpr std::array<int, seatCount> turnOrder{0, 3, 1, 4, 2, 5};
constexpr int mostProjectiles = 5;

}  // namespace

std::string TagOf(int seat) { return "P" + std::to_string(seat + 1); }
// Seats 0 to 2 are team 1 and 3 to 5 team 2; `turnOrder` alternates the teams only as long as this
// split holds.
int TeamOf(int seat) { return seat < seatCount / 2 ? 1 : 2; }

void CountDownEffects(Fighter& fighter) {
  for (const Status status : socket_modes::statuses) {
    int& turns = fighter.TurnsOf(status);
    // The flag falls only on the step from 1 to 0. A status put on for one turn therefore ends as
    // its bearer's next turn begins, before it can act.
    if (turns > 0 && --turns <= 0) socket_modes::Flag(fighter.state, status) = false;
  }
  // These two have no flag to clear: Shielded and Invisible read the counts themselves.
  if (fighter.shieldTurns > 0) --fighter.shieldTurns;
  if (fighter.inviTurns > 0) --fighter.inviTurns;
}

void BeginOwnTurn(Fighter& fighter) {
  CountDownEffects(fighter);
  socket_modes::StartOwnTurn(fighter.state);
  fighter.state.lockPlayer = false;
}

// The modifiers count the shot itself, the payload only what is added to it: a NumberOfShot of 3
// makes two doubles, and 0 or 1 makes none.
Payload PayloadOf(const socket_modes::ShotModifiers& shot) {
  return {.skill = shot.SkillWeapon,
          .shells = std::max(shot.NumberOfBomb - 1, 0),
          .doubles = std::max(shot.NumberOfShot - 1, 0),
          .triden = shot.isTriden != 0,
          .iceBomb = shot.iceBomb != 0};
}

int ProjectilesOf(const Payload& payload) {
  // Three doubles and the trident would make 1 + 3 + 2 = 6, which is cut to 5.
  return std::min(1 + payload.doubles + (payload.triden ? 2 : 0), mostProjectiles);
}

int TurnNumberOf(int seat) {
  return static_cast<int>(std::ranges::find(turnOrder, seat) - turnOrder.begin()) + 1;
}

// Each call uses up frozen turns as it passes over their fighters, so call it once for each change
// of turn. `present` is not asked: a departed player with HP left is still returned.
NextTurn NextActor(std::vector<Fighter>& fighters, int current) {
  NextTurn next;
  const int count = std::ssize(fighters);
  // Before the first turn the place is -1, so that the first step lands on place 0, which is no
  // new round.
  int place = current < 0 ? -1 : TurnNumberOf(current) - 1;
  // A lone fighter frozen for its turns acts on the lap after them.
  for (int step = 0; step < (icedTurns + 1) * seatCount; ++step) {
    place = (place + 1) % seatCount;
    if (place == 0 && current >= 0) next.newRound = true;
    const int seat = turnOrder.at(static_cast<std::size_t>(place));
    if (seat >= count) continue;
    Fighter& fighter = fighters.at(static_cast<std::size_t>(seat));
    if (!fighter.Alive()) continue;
    if (fighter.frozenTurns > 0) {
      --fighter.frozenTurns;
      next.skipped.push_back(seat);
      continue;
    }
    // For a lone fighter with two frozen turns, steps 6 and 12 thaw it and step 18, the last of
    // the loop, returns it; its seat is then in `skipped` twice.
    next.seat = seat;
    return next;
  }
  return next;
}

Vec2 Stride::Toward(Vec2 from, Vec2 to, float reach, double now) {
  // Later reports of the same frame share what the first found. A quiet spell held back a report
  // each reportSeconds but the one that is due now.
  if (now != at) {
    const double quiet = std::min(now - at, longestStall);
    // After a quiet second, five reports' worth grows back but the cap is four. After 0.2 s or
    // less the cap is one, so what a stall left over lapses with the next frame.
    const double most = std::max(quiet / reportSeconds - 1, 1.0) * reach;
    left = static_cast<float>(std::min(left + quiet / reportSeconds * reach, most));
    at = now;
  }
  const float length = std::max(std::abs(to.x - from.x), to.y - from.y);
  // A step straight down has no length here, so it is granted whole and costs nothing.
  if (!(length > 0)) return to;
  // One report goes no further than `reach`, even when a stall has left more than that.
  const float taken = std::clamp(std::min(length, reach), 0.0f, std::max(left, 0.0f));
  left -= taken;
  // A step cut short keeps its direction, its drop included: with 0.5 left, a step of 1 sideways
  // and 4 down goes 0.5 and 2.
  return taken >= length ? to : from + (to - from) * (taken / length);
}

std::optional<int> Winner(const std::vector<Fighter>& fighters) {
  const auto standing = [&](int team) {
    return std::ranges::any_of(fighters,
                               [team](const Fighter& f) { return f.team == team && f.Alive(); });
  };
  const bool first = standing(1), second = standing(2);
  if (first && second) return std::nullopt;
  if (first) return 1;
  if (second) return 2;
  // Also the answer for an empty list, since neither team has anyone standing.
  return neitherTeam;
}

int WinnerOnPoints(const std::vector<Fighter>& fighters) {
  std::array<float, 2> left{};
  for (const Fighter& f : fighters) left.at(f.team == 1 ? 0 : 1) += std::max(f.hp, 0.0f);
  // The sums are compared unrounded, so a fraction of a point decides.
  if (left[0] == left[1]) return neitherTeam;
  return left[0] > left[1] ? 1 : 2;
}

std::vector<Launch> Volley(Vec2 from, float degrees, bool facingRight, float power, int repeats,
                           float spread) {
  std::vector<Launch> volley;
  const float speed = std::clamp(power, 0.0f, 1.0f) * battle_rules::fullPowerSpeed;
  for (int shot = 0; shot < repeats; ++shot) {
    // Centres the fan on the aim: three shots spread by 5 degrees go at -5, 0 and 5, two at -2.5
    // and 2.5.
    const float offset = (static_cast<float>(shot) - static_cast<float>(repeats - 1) / 2) * spread;
    const float angle = Radians(degrees + offset);
    const float x = std::cos(angle) * speed;
    // Facing left mirrors only the sideways speed, so the angle above the ground stays the same.
    volley.push_back({from, {facingRight ? x : -x, std::sin(angle) * speed}});
  }
  return volley;
}

Vec2 WindPush(const common::WindDraw& wind) {
  const common::WindReading reading = common::ReadWind(wind.force, wind.direction);
  // The push is sideways only; gravity has to be added to it to make the pull of a Flight.
  return {reading.toTheRight ? reading.strength : -reading.strength, 0};
}

bool OnFlight(const Flight& flight, Vec2 at, float slack, float step, float longest,
              const std::function<bool(Vec2)>& inGround) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !(step > 0)) return false;
  const auto dot = [](Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; };
  // The point of the step from `a` to `b` nearest to the report.
  const auto near = [&](Vec2 a, Vec2 b) {
    const Vec2 way = b - a;
    const float length = dot(way, way);
    // Held to [0, 1] so that a report is measured against the step itself, not the endless line
    // through it; a step of no length counts as its starting point.
    const float share = length > 0 ? std::clamp(dot(at - a, way) / length, 0.0f, 1.0f) : 0.0f;
    return Distance(a + way * share, at) <= slack;
  };
  Vec2 place = flight.from, velocity = flight.velocity;
  const int steps = static_cast<int>(std::ceil(longest / step));
  bool landed = false;
  for (int n = 0; n < steps; ++n) {
    velocity = velocity + flight.pull * step;
    const Vec2 next = place + velocity * step;
    if (near(place, next)) return true;
    // Comes after the test above, so that one more step is tried once a step has ended in the
    // ground. Without `inGround` nothing lands and the whole time is tried.
    if (landed) return false;
    landed = inGround && inGround(next);
    place = next;
  }
  return false;
}

bool InGround(const terrain::Landscape& landscape, Vec2 at, float depth) {
  return std::ranges::any_of(landscape.lands, [&](const terrain::Land& land) {
    // Depth is measured up and down only, not from the sides: between a top of 3 and a bottom of
    // 0, a depth of 0.5 leaves heights between 0.5 and 2.5.
    return at.x >= land.Left() && at.x <= land.Right() && at.y < land.Top(at.x) - depth &&
           at.y > land.Bottom(at.x) + depth;
  });
}

bool NearGround(const terrain::Landscape& landscape, Vec2 at, float reach) {
  return std::ranges::any_of(landscape.lands, [&](const terrain::Land& land) {
    if (at.x < land.Left() - reach || at.x > land.Right() + reach) return false;
    // A point beside the body is held against the heights at its nearest end. Points inside the
    // ground count as near too.
    const float x = std::clamp(at.x, land.Left(), land.Right());
    return at.y < land.Top(x) + reach && at.y > land.Bottom(x) - reach;
  });
}

bool TouchesHull(Vec2 body, Vec2 at, float slack) {
  // The hull is 0.35 to 1.85 above `body`; with the shot's radius, its centre may be 0.2 to 2
  // above and 0.7 to either side.
  constexpr float halfWidth = 0.55f + 0.15f, bottom = 0.35f - 0.15f, top = 1.85f + 0.15f;
  return std::abs(at.x - body.x) <= halfWidth + slack && at.y >= body.y + bottom - slack &&
         at.y <= body.y + top + slack;
}

namespace {

// The weapon skills but PowerUp are magic; PowerUp is the power shot; the dShield leaves the
// shot plain.
battle_rules::ArmedShot ArmedOf(const Payload& payload) {
  const bool weaponSkill = payload.skill >= skill::Freeze && payload.skill < skill::PowerUp;
  return {.add50 = payload.shells,
          .add2 = payload.doubles,
          .isTriden = payload.triden,
          .bulletType =
              payload.iceBomb ? battle_rules::BulletType::IceBomb : battle_rules::BulletType::Plain,
          .isWeaponEffect = weaponSkill,
          .isPow = payload.skill == skill::PowerUp};
}

}  // namespace

std::vector<Blow> Blast(const ServerData& data, std::vector<Fighter>& fighters, int shooter,
                        const Payload& payload, Vec2 at, int effectTurns, Random& random) {
  const Fighter& own = fighters.at(static_cast<std::size_t>(shooter));
  const battle_rules::ArmedShot armed = ArmedOf(payload);
  battle_rules::Shot shot{
      .attack = battle_rules::ComputeAttack(data, own.stats, armed, false),
      .isWeaponEffect = armed.isWeaponEffect,
      .bulletType = armed.bulletType,
      .ItemId = payload.iceBomb ? battle_rules::item::iceBomb : battle_rules::item::none,
      .isPow = armed.isPow,
      .ShotPos = own.position,
      .TeamId = own.team,
      .WeaponId = own.weaponId,
      .Weaponlevel = own.weaponLevel,
      .stats = own.stats};
  const bool plain = !armed.HasPayload();
  const std::optional<Status> status = socket_modes::StatusOfSkill(payload.skill);
  const float radius = battle_rules::BlastRadius(data, shot);
  std::vector<Blow> blows;
  for (int seat = 0; seat < std::ssize(fighters); ++seat) {
    Fighter& victim = fighters.at(static_cast<std::size_t>(seat));
    const float distance = Distance(victim.position, at);
    // Friends are spared, as in the hosted battle.
    if (!victim.Alive() || victim.team == own.team || distance >= radius) continue;
    // A stopped blow neither uses up the shield nor ends invisibility, and leaves no Blow in the
    // result.
    if (plain && victim.Shielded()) continue;
    victim.inviTurns = 0;
    if (!shot.attack.isDamage) {
      // Set, not added: freezing a frozen fighter again starts its two turns afresh. No critical
      // roll is drawn on this path.
      victim.frozenTurns = icedTurns;
      blows.push_back({.seat = seat, .frozen = true});
      continue;
    }
    // Read before the ice is cleared, because the damage rule and the Blow both need to know of
    // it.
    const bool iced = victim.frozenTurns > 0;
    victim.frozenTurns = 0;
    const int roll = random.Int(0, battle_rules::criticalRolls);
    const battle_rules::Hit hit = battle_rules::FighterDamage(
        data, shot, {.position = victim.position, .stats = victim.stats, .iceStatus = iced},
        battle_rules::DistanceFactor(distance, radius), roll);
    // Cut to the HP left, so that a death leaves exactly 0: a hit of 50 on 30 HP takes 30.
    const float damage = std::min(hit.damage, victim.hp);
    victim.hp -= damage;
    Blow blow{.seat = seat,
              .damage = static_cast<int>(damage),
              .critical = hit.critical,
              .kills = !victim.Alive(),
              .breaksIce = iced};
    if (status && effectTurns > 0) {
      blow.skill = payload.skill;
      blow.turns = effectTurns;
      // A new hit replaces the turns left of the same status. Count and flag are set together,
      // since CountDownEffects clears the flag only by way of the count.
      victim.TurnsOf(*status) = effectTurns;
      socket_modes::Flag(victim.state, *status) = true;
    }
    blows.push_back(blow);
  }
  return blows;
}

std::optional<BotAim> AimBot(const std::vector<Fighter>& fighters, int bot, float gravity,
                             float jitter, Random& random) {
  const Fighter& self = fighters.at(static_cast<std::size_t>(bot));
  const Fighter* target = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const Fighter& other : fighters) {
    if (other.team == self.team || !other.Alive() || other.Invisible()) continue;
    // On equal distances the lower seat stays the target.
    if (const float d = Distance(other.position, self.position); d < nearest) {
      nearest = d;
      target = &other;
    }
  }
  if (target == nullptr) return std::nullopt;
  BotAim aim{.facingRight = target->position.x >= self.position.x};
  const std::optional<float> power = battle_rules::PowerToHit(
      self.position + Vec2{0, seatRise}, target->position, gravity, aim.degrees);
  // When no power reaches the target the bot shoots at full power. The clamp comes after the
  // jitter, which could otherwise carry 0.95 past the end of the bar.
  aim.power = std::clamp(power.value_or(1.0f) + random.Float(-jitter, jitter), 0.0f, 1.0f);
  return aim;
}

}  // namespace craterwind::practice::turn
