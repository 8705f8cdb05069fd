#include "practice/socket_modes/turn_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle_protocol/turn_events.h"
#include "battle_rules/fighter/specials.h"

namespace craterwind::practice::turn {
namespace {

namespace event = battle_protocol::turn_event;
using net::Json;

constexpr int iceBreaks = 2;  // the iP1 of a hit that frees a frozen fighter
// How far a held fighter's reported place may stray: twice the reports' rounding to 0.01.
constexpr float heldSlack = 0.02f;

}  // namespace

Table::Table(const ServerData& data, Times times, std::uint64_t seed, Send send)
    : data(data), times(times), random(seed), send(std::move(send)) {}

void Table::Start(double now) {
  if (stage != Stage::Waiting) return;
  for (int seat = 0; seat < std::ssize(fighters); ++seat) {
    const Fighter& f = fighters.at(static_cast<std::size_t>(seat));
    send(-1, event::order, Json::Object({{"PlayerNum", TurnNumberOf(seat)}, {"Tag", f.tag}}));
  }
  send(-1, event::start, Json::Object());
  stage = Stage::Opening;
  deadline = now + times.open;
}

void Table::Tick(double now) {
  if (stage == Stage::Waiting || stage == Stage::Over || now < deadline) return;
  switch (stage) {
    case Stage::Opening:
    case Stage::Between:
      return GiveTurn(now);
    case Stage::Aiming: {
      // A player's countdown ran out, or a bot has thought.
      const Fighter& f = fighters.at(static_cast<std::size_t>(current));
      if (f.bot) return BotShoots(now);
      send(-1, event::timesOut, Json::Object({{"playerTag", f.tag}}));
      ranOut = current;
      return EndVolley(now);
    }
    case Stage::Flying:
      // What nobody reported landed out of sight.
      flying.clear();
      return EndVolley(now);
    default:
      return;
  }
}

void Table::GiveTurn(double now) {
  ranOutBefore = std::exchange(ranOut, -1);
  if (current >= 0) fighters.at(static_cast<std::size_t>(current)).state.lockPlayer = true;
  NextTurn next = NextActor(fighters, current);
  if (next.seat < 0) return Finish(WinnerOnPoints(fighters));
  if (next.newRound && ++roundNumber > times.rounds) return Finish(WinnerOnPoints(fighters));
  // A frozen seat's turns are given and gone at once, so that its clients count its ice down.
  for (const int frozen : next.skipped) {
    Fighter& iced = fighters.at(static_cast<std::size_t>(frozen));
    CountDownEffects(iced);
    send(-1, event::turn, Json::Object({{"tag", iced.tag}, {"MyTurn", false}}));
  }
  current = next.seat;
  ++turnNumber;
  Fighter& f = fighters.at(static_cast<std::size_t>(current));
  BeginOwnTurn(f);
  held = f.position;
  const common::WindDraw previous = wind;
  wind = common::DrawWind(random);
  send(-1, event::round, Json::Object({{"roundt", roundNumber}, {"turnt", turnNumber}}));
  send(-1, event::wind,
       Json::Object({{"wind", wind.force},
                     {"wdirect", wind.direction},
                     {"pwind", previous.force},
                     {"pwdirect", previous.direction}}));
  // The seat's own client hears MyTurn true; see the caller's `send`.
  send(-1, event::turn, Json::Object({{"tag", f.tag}, {"MyTurn", false}}));
  stage = Stage::Aiming;
  // A seat whose player left passes at once; a bot thinks.
  deadline = now + (f.bot ? times.bot : f.present ? times.turn : 0);
}

bool Table::Shoot(int seat, const Fire& fire, double now) {
  if (stage != Stage::Aiming || seat != current || !std::isfinite(fire.power) ||
      !std::isfinite(fire.degrees)) {
    return false;
  }
  if (fire.numbshot <= 0) {
    EndVolley(now);
    return true;
  }
  Launch(fire, now);
  return true;
}

void Table::Launch(const Fire& fire, double now) {
  Fighter& f = fighters.at(static_cast<std::size_t>(current));
  // What it carries is what its fighter paid for, whatever the request says; its bombs are spent.
  const Payload payload = PayloadOf(f.state.shot);
  f.state.shot.NumberOfBomb = 1;
  f.state.lockPlayer = true;
  // The backend's own idea of where its fighter stands holds, not the request's.
  const Vec2 from = f.position + Vec2{0, seatRise};
  const int repeats = ProjectilesOf(payload);
  const auto volley =
      Volley(from, fire.degrees, fire.facingRight, fire.power, repeats, times.spread);
  // The turn's wind pushes every copy of the shot alike until it lands.
  const Vec2 pull = WindPush(wind) + Vec2{0, -times.gravity};
  for (const turn::Launch& launch : volley) {
    const std::string id = "s" + std::to_string(nextShot++);
    flying[id] = {.seat = current,
                  .payload = payload,
                  .flight = {.from = launch.from, .velocity = launch.velocity, .pull = pull}};
    send(-1, event::shot,
         Json::Object({{"id", id},
                       {"tag", f.tag},
                       {"x", launch.from.x},
                       {"y", launch.from.y},
                       {"speedX", launch.velocity.x},
                       {"speedY", launch.velocity.y},
                       {"spread", times.spread},
                       {"repeats", repeats},
                       {"BombCount", repeats},
                       {"BombaActive", true}}));
  }
  stage = Stage::Flying;
  deadline = now + times.flight;
}

bool Table::Impact(int seat, std::string_view id, Vec2 at, double now) {
  if (seat < 0 || seat >= std::ssize(fighters) || !std::isfinite(at.x) || !std::isfinite(at.y)) {
    return false;
  }
  const auto shot = flying.find(id);
  if (shot == flying.end() ||
      !OnFlight(shot->second.flight, at, times.pathSlack, times.step, times.flight, inGround) ||
      !Touches(at)) {
    return false;
  }
  if (!Reports(seat, shot->second.seat)) {
    if (!shot->second.told) shot->second.told = at;
    return false;
  }
  Burst(shot, at, now);
  return true;
}

void Table::Burst(std::map<std::string, Flying, std::less<>>::iterator shot, Vec2 at, double now) {
  const Flying taken = shot->second;
  flying.erase(shot);
  const std::vector<Blow> blows =
      Blast(data, fighters, taken.seat, taken.payload, at, times.effectTurns, random);
  for (const Blow& blow : blows) {
    const std::string& tag = fighters.at(static_cast<std::size_t>(blow.seat)).tag;
    if (blow.frozen) {
      send(-1, event::ice, Json::Object({{"P1", 1}, {"hitTag", tag}}));
      continue;
    }
    send(-1, event::hit,
         Json::Object({{"P1", blow.damage},
                       {"CP1", blow.critical ? 1 : 0},
                       {"iP1", blow.breaksIce ? iceBreaks : 0},
                       {"DeadP1", blow.kills ? 1 : 0},
                       {"TagPlayer", tag},
                       {"SkillWeapon", blow.skill},
                       {"AffectedTurn", blow.turns}}));
  }
  if (!blows.empty() && struck) {
    struck(taken.seat, static_cast<int>(std::ranges::count_if(blows, &Blow::kills)));
  }
  if (flying.empty() && stage == Stage::Flying) EndVolley(now);
}

bool Table::Move(int seat, Vec2 at) {
  if (seat < 0 || seat >= std::ssize(fighters) || !std::isfinite(at.x) || !std::isfinite(at.y)) {
    return false;
  }
  // Out of its turn a fighter is locked and its client reports nothing: a step then would carry
  // it out of a blast that is on its way.
  if (!Acting(seat)) return false;
  Fighter& f = fighters.at(static_cast<std::size_t>(seat));
  if (!f.Alive()) return false;
  // Frozen, its walk and its jump are off, as its buttons are: it only settles, its x held where
  // the turn found it, or falls. Held to its last place, steps each within the slack of the one
  // before would walk or lift it all the same.
  if (f.state.onFreezer) {
    if (std::abs(at.x - held.x) > heldSlack || at.y > held.y + heldSlack) return false;
    held.y = std::min(held.y, at.y);
  }
  // What its walk costs is the backend's to charge, from the places themselves: a client that paid
  // nothing would walk on and still have its SP for its skills.
  const float run = std::abs(at.x - f.position.x);
  const float paid = std::min(run, f.state.sp.SpCurrent / times.walkSp);
  if (paid < run) at.x = f.position.x + (at.x - f.position.x) * (paid / run);
  f.state.sp.Minus(paid * times.walkSp);
  f.position = at;
  send(-1, event::move, Json::Object({{"tagdead", f.tag}, {"xx", at.x}, {"yy", at.y}}));
  return true;
}

void Table::Leave(int seat, double now) {
  if (seat < 0 || seat >= std::ssize(fighters)) return;
  Fighter& f = fighters.at(static_cast<std::size_t>(seat));
  if (!std::exchange(f.present, false)) return;
  // Its fighter stands on, and may still be struck: the others are told why it no longer acts.
  send(-1, event::left, Json::Object({{"tag", f.tag}}));
  if (stage == Stage::Aiming && seat == current) deadline = now;
  // Its word on its shots in flight will not come, and the others have told theirs already.
  std::vector<std::pair<std::string, Vec2>> told;
  for (const auto& [id, shot] : flying) {
    if (shot.seat == seat && shot.told) told.emplace_back(id, *shot.told);
  }
  for (const auto& [id, at] : told) {
    if (const auto shot = flying.find(id); shot != flying.end()) Burst(shot, at, now);
  }
}

bool Table::Fall(int seat, Vec2 into, double now) {
  if (seat < 0 || seat >= std::ssize(fighters) || Over()) return false;
  Fighter& f = fighters.at(static_cast<std::size_t>(seat));
  if (!f.Alive()) return false;
  // The fall takes what HP it has left, as a hit that kills.
  const long damage = std::max(std::lround(f.hp), 1L);
  f.hp = 0;
  f.position = into;
  // The others still show it where it last stood; down there its blood and tomb are out of sight.
  send(-1, event::move, Json::Object({{"tagdead", f.tag}, {"xx", into.x}, {"yy", into.y}}));
  send(-1, event::hit,
       Json::Object({{"P1", damage},
                     {"CP1", 0},
                     {"iP1", 0},
                     {"DeadP1", 1},
                     {"TagPlayer", f.tag},
                     {"SkillWeapon", 0},
                     {"AffectedTurn", 0}}));
  if (const std::optional<int> team = turn::Winner(fighters)) {
    Finish(*team);
  } else if (stage == Stage::Aiming && seat == current) {
    EndVolley(now);
  }
  return true;
}

// A player's shot is its own client's to report: another's report, first, would burst it in the
// air before its target, or past it. A bot's shot, and one whose player has left, any seat reports.
bool Table::Reports(int seat, int shooter) const {
  const Fighter& f = fighters.at(static_cast<std::size_t>(shooter));
  return seat == shooter || f.bot || !f.present;
}

// Every copy of a shot bursts on the first thing that it meets: the ground, a fighter's hull or
// the deadly zone. A burst anywhere else on its way is one that no copy saw. The fallen count too:
// a second shot of a volley meets the hull of one that the first downed, before its client hears.
bool Table::Touches(Vec2 at) const {
  if (at.y <= times.deadlyTop + times.pathSlack) return true;
  if (!nearGround || nearGround(at)) return true;
  return std::ranges::any_of(
      fighters, [&](const Fighter& f) { return TouchesHull(f.position, at, times.pathSlack); });
}

bool Table::Acting(int seat) const {
  return stage == Stage::Aiming && seat == current && seat >= 0 &&
         fighters.at(static_cast<std::size_t>(seat)).present;
}

std::optional<socket_modes::Use> Table::TakeItem(int seat, int itemId) {
  Fighter& f = fighters.at(static_cast<std::size_t>(seat));
  const auto slot = std::ranges::find(f.items, itemId);
  if (slot == f.items.end()) return std::nullopt;
  std::optional<socket_modes::Use> use = socket_modes::SkillRules(f.state).BattleItem(itemId);
  if (!use) return std::nullopt;
  *slot = battle_item::empty;
  if (itemUsed) itemUsed(seat, static_cast<int>(slot - f.items.begin()));
  return use;
}

bool Table::Skill(int seat, int skillId) {
  if (!Acting(seat)) return false;
  Fighter& f = fighters.at(static_cast<std::size_t>(seat));
  socket_modes::SkillRules rules{f.state};
  // A weapon's skill is its own one only, as its button is.
  const bool own = socket_modes::SkillOfWeapon(f.weaponId) == skillId;
  std::optional<socket_modes::Use> use;
  switch (skillId) {
    case skill::Triden:
      use = rules.Triden();
      break;
    case skill::Double:
      use = rules.Double();
      break;
    case skill::Bomb:
      use = rules.Bomb();
      break;
    case skill::IceBombItem:
      use = TakeItem(seat, battle_item::iceBomb);
      break;
    case skill::dShield:
      if (own) use = rules.DShield();
      break;
    default:
      if (own && skillId >= skill::Freeze && skillId <= skill::PowerUp) {
        use = rules.WeaponSkill(skillId);
      }
  }
  if (!use) return false;
  // The shield rises at once.
  if (skillId == skill::dShield) f.shieldTurns = shieldTurns;
  send(seat, event::skill, Json::Object({{"Tagz", f.tag}, {"SkillId", skillId}}));
  return true;
}

Table::Healed Table::Heal(int seat) {
  if (!Acting(seat)) return Healed::no;
  Fighter& f = fighters.at(static_cast<std::size_t>(seat));
  if (std::ranges::find(f.items, battle_item::heal) == f.items.end()) return Healed::no;
  if (f.hp >= f.maxHp) return Healed::unhurt;
  if (!TakeItem(seat, battle_item::heal)) return Healed::no;
  const float healed = std::min(battle_rules::healItemLife, f.maxHp - f.hp);
  f.hp += healed;
  send(-1, event::heal, Json::Object({{"HpHeal", static_cast<int>(healed)}, {"TagHeal", f.tag}}));
  return Healed::yes;
}

bool Table::Vanish(int seat) {
  if (!Acting(seat) || !TakeItem(seat, battle_item::invisibility)) return false;
  Fighter& f = fighters.at(static_cast<std::size_t>(seat));
  f.inviTurns = invisibleTurns;
  send(-1, event::invisible, Json::Object({{"TagInvi", f.tag}}));
  return true;
}

void Table::EndVolley(double now) {
  if (const std::optional<int> team = turn::Winner(fighters)) return Finish(*team);
  stage = Stage::Between;
  deadline = now + times.between;
}

void Table::BotShoots(double now) {
  const std::optional<BotAim> aim =
      AimBot(fighters, current, times.gravity, times.botJitter, random);
  if (!aim) return EndVolley(now);
  Launch({.degrees = aim->degrees, .facingRight = aim->facingRight, .power = aim->power}, now);
}

void Table::Finish(int team) {
  stage = Stage::Over;
  winner = team;
  flying.clear();
  send(-1, event::end, Json::Object({{"VictoryTeam", team}}));
}

}  // namespace craterwind::practice::turn
