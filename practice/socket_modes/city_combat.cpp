// The guild cities' fighting: shots launched and taken once, hits, falls and revives, and towers
// that rise again.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "battle_protocol/city_events.h"
#include "practice/battle/battle_balance.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/city_rules.h"
#include "practice/socket_modes/city_visitors.h"
#include "terrain/landscape.h"

namespace craterwind::practice {
namespace {

namespace event = battle_protocol::city_event;
using net::Json;

constexpr float shotRise = 2.6f;  // a shot leaves above its fighter, who is about 2 units tall

}  // namespace

std::vector<city::Target> GuildCities::City::Targets(Vec2 at, float zoneFrom, float zoneTo) const {
  const auto sheltered = [&](Vec2 place) {
    return shield && place.x >= zoneFrom && place.x <= zoneTo && at.x >= zoneFrom - 1 &&
           at.x <= zoneTo + 1;
  };
  std::vector<city::Target> targets;
  for (const Visitor& v : visitors) {
    targets.push_back({.name = v.id,
                       .team = SideOf(v),
                       .at = v.fighter.position,
                       .hp = v.fighter.hp,
                       .sheltered = sheltered(v.fighter.position),
                       .stats = v.fighter.stats});
  }
  for (const Tower& tower : towers) {
    targets.push_back({.name = "T" + std::to_string(tower.id),
                       .team = city::defenders,
                       .at = tower.at,
                       .hp = tower.hp,
                       .sheltered = sheltered(tower.at)});
  }
  return targets;
}

void GuildCities::Shoot(Player& player, const Json& data) {
  // The copy of a volley just launched, in this read or a later one while it flies, is answered by
  // its shots: a refusal would let its client fire again while the volley flies, and drop the
  // options that it paid for.
  if (done.Again(player, "fireBulletRO", data)) return;
  Visitor* visitor = nullptr;
  City* city = Find(player.character, &visitor);
  const std::optional<float> aim = FloatIn(data, "angleRotation"), push = FloatIn(data, "spower");
  const std::optional<bool> facing = FlagIn(data, "facingRight");
  const int numbshot = NumberIn(data, "numbshot", 1);
  if (city == nullptr || !aim || !push || !facing) return Refuse(player, "fireBulletRO");
  const float degrees = *aim, power = *push;
  const bool facingRight = *facing;
  if (visitor->flying > 0 && done.Copy(player, "fireBulletRO", data)) return;
  if (visitor->Dead() || visitor->flying > 0) return Refuse(player, "fireBulletRO");
  const ValueTable& values = backend.Table("city");
  // The volley carries what the fighter's SP pays for, whatever the request asks.
  const double now = backend.runtime.Now();
  const float sp = visitor->SpAt(now, values.Float("WholeSp"), values.Float("SpPerSecond"));
  const city::Options options = city::BuyOptions(sp,
                                                 {.trident = values.Float("TridenSp"),
                                                  .twice = values.Float("DoubleSp"),
                                                  .bomb = values.Float("BombSp")},
                                                 {.trident = NumberIn(data, "triden", 0) == 1,
                                                  .numbshot = numbshot,
                                                  .bombs = NumberIn(data, "bombs", 0)});
  visitor->sp = options.spLeft;
  visitor->spAt = now;
  const Vec2 from = visitor->fighter.position + Vec2{0, shotRise};
  const auto volley =
      turn::Volley(from, city::Elevation(degrees, facingRight), facingRight,
                   power * values.Float("PowerScale"), options.repeats, values.Float("Spread"));
  done.Done(player, "fireBulletRO", data);
  const double until = now + values.Float("FlightSeconds");
  for (const turn::Launch& launch : volley) {
    const std::string id = "c" + std::to_string(nextShot++);
    flights[id] = {.gid = city->gid,
                   .shooter = player.character.id,
                   .from = launch.from,
                   .velocity = launch.velocity,
                   .until = until,
                   .shells = options.shells,
                   .shielded = city->shield};
    ++visitor->flying;
    Tell(*city, event::shot,
         Json::Object({{"id", id},
                       {"owner", visitor->id},
                       {"x", launch.from.x},
                       {"y", launch.from.y},
                       {"speedX", launch.velocity.x},
                       {"speedY", launch.velocity.y}}));
  }
}

// Every client with a copy reports where it landed, but only its shooter's report counts, the
// first on the shot's path: a foe who told first would burst it in the air before it reached him.
void GuildCities::Impact(Player& player, const Json& data) {
  const std::string id = TextIn(data, "id");
  const std::optional<float> x = FloatIn(data, "x"), y = FloatIn(data, "y");
  if (!x || !y) return;
  const Vec2 at{*x, *y};
  City* city = Find(player.character);
  const auto found = flights.find(id);
  if (city == nullptr || found == flights.end() || found->second.gid != city->gid ||
      found->second.shooter != player.character.id) {
    return;
  }
  const ValueTable& values = backend.Table("city");
  const Flight flight = found->second;
  const terrain::Landscape& ground =
      terrain::Landscape::Named(backend.runtime.GetAssets(), values.Text("Ground"));
  // Its path also ends in a tower's shield, or in the dome if it stood all the while, as its copies
  // burst there: a report from beyond would be a shot through them.
  const bool dome = flight.shielded && city->shield;
  const float shapeDepth = values.Float("ShapeDepth");
  const auto inGround = [&, depth = values.Float("PathSlack")](Vec2 point) {
    return turn::InGround(ground, point, depth) ||
           city::Stops(Shapes(), flight.from, point, shapeDepth, dome);
  };
  if (!city::OnPath(flight.from, flight.velocity, values.Float("Gravity"), at,
                    values.Float("PathSlack"), values.Float("FlightSeconds"), inGround)) {
    return;
  }
  flights.erase(found);

  Visitor* shooter = nullptr;
  for (Visitor& v : city->visitors) {
    if (v.character->id == flight.shooter) shooter = &v;
  }
  if (shooter == nullptr) return;
  std::vector<city::Target> targets =
      city->Targets(at, values.Float("ZoneFrom"), values.Float("ZoneTo"));
  const std::size_t fighters = city->visitors.size();
  turn::Fighter own = shooter->fighter;
  own.team = city->SideOf(*shooter);
  const std::vector<turn::Blow> blows = city::Blast(backend.Table<Balance>("battle").data, targets,
                                                    own, at, flight.shells, backend.runtime.Rng());
  const int payment = values.Int("RevivePayment");
  bool towersChanged = false;
  for (const turn::Blow& blow : blows) {
    const auto n = static_cast<std::size_t>(blow.seat);
    if (n < fighters) {
      Visitor& victim = city->visitors.at(n);
      victim.fighter.hp = targets.at(n).hp;
      Recount(*city, victim);
      Tell(*city, event::hit,
           Json::Object({{"hitname", victim.id},
                         {"hitdmg", blow.damage},
                         {"crt", blow.critical ? 1 : 0},
                         {"hpwhole", victim.fighter.maxHp},
                         {"hpleft", victim.fighter.hp},
                         {"SkillWeapon", 0},
                         {"AffectedTime", 0},
                         {"AffectedSp", 0},
                         {"dead", blow.kills ? 1 : 0},
                         {"revive", victim.revives},
                         {"revivePayment", payment}}));
      continue;
    }
    City::Tower& tower = city->towers.at(n - fighters);
    tower.hp = targets.at(n).hp;
    if (blow.kills) tower.risesAt = backend.runtime.Now() + values.Float("TowerRiseSeconds");
    towersChanged = true;
    Tell(*city, event::towerHit,
         Json::Object({{"hitname", "T" + std::to_string(tower.id)},
                       {"hitdmg", blow.damage},
                       {"crt", blow.critical ? 1 : 0},
                       {"hpwhole", tower.maxHp},
                       {"hpleft", tower.hp}}));
  }
  if (towersChanged) SendTowers(*city);
  if (--shooter->flying == 0) {
    if (Player* owner = backend.FindPlayer(*shooter->character)) owner->Emit(event::ready);
  }
}

// A paid revive: the payment, then three and six times it; refused without the coins.
void GuildCities::Revive(Player& player) {
  // The copy of a revive just paid, in this read or a later one, finds its sender standing: a
  // refusal would open the revive panel again over the one who stood up.
  if (done.Again(player, "ImRevive", {})) return player.SendWallet();
  Visitor* visitor = nullptr;
  City* city = Find(player.character, &visitor);
  if (city != nullptr && !visitor->Dead() && done.Copy(player, "ImRevive", {})) {
    return player.SendWallet();
  }
  if (city == nullptr || !visitor->Dead()) return Refuse(player, "ImRevive");
  const std::optional<int> price =
      city::RevivePrice(backend.Table("city").Int("RevivePayment"), visitor->revives);
  if (!price) return Refuse(player, "ImRevive", "You have no revive left: back to your city");
  Wallet& wallet = player.character.wallet;
  if (wallet.coin < *price) {
    return Refuse(player, "ImRevive", fmt::format("A revive costs {} coins", *price));
  }
  beforeRevive = {
      .settle = backend.Settles() + 1, .gid = city->gid, .city = std::make_unique<City>(*city)};
  wallet.coin -= *price;
  ++visitor->revives;
  visitor->fighter.hp = visitor->fighter.maxHp;
  Recount(*city, *visitor);
  done.Done(player, "ImRevive", {});
  player.SendWallet();
  Tell(*city, event::revive,
       Json::Object(
           {{"hitname", visitor->id}, {"wholeHp", static_cast<int>(visitor->fighter.maxHp)}}));
}

void GuildCities::Tick() {
  TurnOutFormerMembers();
  const double now = backend.runtime.Now();
  // What nobody reported landed out of sight: its shooter may fire again.
  for (auto flight = flights.begin(); flight != flights.end();) {
    if (flight->second.until > now) {
      ++flight;
      continue;
    }
    const int shooter = flight->second.shooter;
    const std::string gid = flight->second.gid;
    flight = flights.erase(flight);
    const auto city = cities.find(gid);
    if (city == cities.end()) continue;
    for (Visitor& v : city->second->visitors) {
      if (v.character->id != shooter || --v.flying > 0) continue;
      v.flying = 0;
      if (Player* player = backend.FindPlayer(*v.character)) player->Emit(event::ready);
    }
  }
  for (auto& [gid, city] : cities) {
    // A guild raised from the town raises the towers of its city while its defenders stand there.
    Grow(*city);
    bool rose = false;
    for (City::Tower& tower : city->towers) {
      if (tower.hp > 0 || tower.risesAt > now) continue;
      tower.hp = tower.maxHp;
      rose = true;
    }
    if (rose) SendTowers(*city);
  }
}

}  // namespace craterwind::practice
