#include "practice/socket_modes/turn_table.h"

#include <cmath>

#include "battle_protocol/turn_events.h"

namespace craterwind::practice::turn {
namespace {

namespace event = battle_protocol::turn_event;
using net::Json;

constexpr float seatRise = 1;  // a shot leaves above its fighter's wheels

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
  NextTurn next = NextActor(fighters, current);
  if (next.seat < 0) return Finish(WinnerOnPoints(fighters));
  if (next.newRound && ++roundNumber > times.rounds) return Finish(WinnerOnPoints(fighters));
  current = next.seat;
  ++turnNumber;
  const Fighter& f = fighters.at(static_cast<std::size_t>(current));
  const Wind wind = DrawWind(random);
  send(-1, event::round, Json::Object({{"roundt", roundNumber}, {"turnt", turnNumber}}));
  send(-1, event::wind,
       Json::Object(
           {{"wind", wind.wind}, {"wdirect", wind.wdirect}, {"pwind", 0}, {"pwdirect", 0}}));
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
  // The backend's own idea of where its fighter stands holds, not the request's.
  const Vec2 from = f.position + Vec2{0, seatRise};
  const int repeats = std::clamp(fire.numbshot, 1, 5);
  const auto volley =
      Volley(from, fire.degrees, fire.facingRight, fire.power, repeats, times.spread);
  for (const turn::Launch& launch : volley) {
    const std::string id = "s" + std::to_string(nextShot++);
    flying[id] = {.seat = current, .iceBomb = fire.iceBomb != 0};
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
  if (shot == flying.end()) return false;
  const Flying taken = shot->second;
  flying.erase(shot);
  for (const Blow& blow : Blast(data, fighters, taken.seat, at, random)) {
    Fighter& victim = fighters.at(static_cast<std::size_t>(blow.seat));
    const bool freezes = taken.iceBomb && victim.Alive();
    if (freezes) victim.frozenTurns = 1;
    send(-1, event::hit,
         Json::Object({{"P1", blow.damage},
                       {"CP1", blow.critical ? 1 : 0},
                       {"iP1", 0},
                       {"DeadP1", blow.kills ? 1 : 0},
                       {"TagPlayer", victim.tag},
                       {"SkillWeapon", 0},
                       {"AffectedTurn", 0}}));
    if (freezes) send(-1, event::ice, Json::Object({{"P1", 1}, {"hitTag", victim.tag}}));
  }
  if (flying.empty() && stage == Stage::Flying) EndVolley(now);
  return true;
}

bool Table::Move(int seat, Vec2 at) {
  if (seat < 0 || seat >= std::ssize(fighters) || !std::isfinite(at.x) || !std::isfinite(at.y)) {
    return false;
  }
  Fighter& f = fighters.at(static_cast<std::size_t>(seat));
  if (!f.Alive() || Over()) return false;
  f.position = at;
  send(-1, event::move, Json::Object({{"tagdead", f.tag}, {"xx", at.x}, {"yy", at.y}}));
  return true;
}

void Table::Leave(int seat, double now) {
  if (seat < 0 || seat >= std::ssize(fighters)) return;
  fighters.at(static_cast<std::size_t>(seat)).present = false;
  if (stage == Stage::Aiming && seat == current) deadline = now;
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
  Launch({.degrees = aim->degrees,
          .facingRight = aim->facingRight,
          .power = aim->power,
          .numbshot = 1},
         now);
}

void Table::Finish(int team) {
  stage = Stage::Over;
  winner = team;
  flying.clear();
  send(-1, event::end, Json::Object({{"VictoryTeam", team}}));
}

}  // namespace craterwind::practice::turn
