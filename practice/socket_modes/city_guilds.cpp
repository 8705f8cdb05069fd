#include "practice/socket_modes/city_guilds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battle_protocol/city_events.h"
#include "practice/features/town.h"
#include "practice/features/whereabouts.h"
#include "practice/items/items.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/city_rules.h"
#include "practice/socket_modes/city_visitors.h"
#include "terrain/landscape.h"

namespace craterwind::practice {
namespace {

namespace event = battle_protocol::city_event;
using net::Json;

constexpr std::string_view cityScene = "City";
constexpr std::string_view townScene = "Country";
// The portals' place ids, as the scene's portals carry them.
constexpr int toTown = 0, toHome = 1;
// Flag colours of the towers: the viewer's own guild in blue, any other in red.
constexpr int ownColour = 2, otherColour = 1;

}  // namespace

GuildCities::GuildCities(Backend& backend) : Feature(backend) {
  On("JoinCityWhere", &GuildCities::Where);
  On("joinMainCity", &GuildCities::Join);
  On("updatePositionRO", &GuildCities::Move);
  On("fireBulletRO", &GuildCities::Shoot);
  On("collisionDestroyRO", &GuildCities::Impact);
  On("ImRevive", &GuildCities::Revive);
  On("gotoCityDead", &GuildCities::GoHomeDead);
  On("gotoPortal", &GuildCities::Portal);
  On("AttackGuildList", &GuildCities::AttackList);
  On("GotoEnemyGuild", &GuildCities::Attack);
  // A raider's city asks for the border as well, and waits for no answer: a raid has no camp of
  // its own here, and the city's own join has placed the fighter or said why not.
  backend.On("joinMainBorder", this, [](Player&, const Json&) {});
  // A city fighter's parachute has closed: the backend keeps its place from its moves alone.
  backend.On("turnOffPara", this, [](Player&, const Json&) {});
  // The town's own spawn: whoever is there has left every city.
  backend.On("joinCountry", this, [this](Player& player, const Json&) { Leave(player.character); });
  backend.left.Connect(this, [this](Player& player) { Leave(player.character); });
  backend.RefuseUnsaved("ImRevive", [this](net::SocketPeer& peer) {
    BeforeRevive before = std::exchange(beforeRevive, {});
    const auto city = cities.find(before.gid);
    if (before.settle == this->backend.Settles() && city != cities.end()) {
      *city->second = std::move(*before.city);
    }
    peer.Emit(event::refused, Json::Object({{"request", "ImRevive"}}));
  });
  backend.runtime.Every(Phase::Tick, this, [this] { Tick(); });
}

GuildCities::~GuildCities() = default;

bool GuildCities::InCity(const Character& character) const {
  return std::ranges::any_of(cities, [&](const auto& entry) {
    return std::ranges::any_of(entry.second->visitors,
                               [&](const Visitor& v) { return v.character == &character; });
  });
}

std::vector<Player*> GuildCities::MatesOf(const Character& character, bool sameSide) {
  std::vector<Player*> mates;
  Visitor* own = nullptr;
  const City* city = Find(character, &own);
  if (city == nullptr) return mates;
  for (const Visitor& v : city->visitors) {
    if (sameSide && city->SideOf(v) != city->SideOf(*own)) continue;
    if (Player* player = backend.FindPlayer(*v.character)) mates.push_back(player);
  }
  return mates;
}

const std::string& GuildCities::OwnGuild(const Character& character) const {
  static const std::string none = "0";
  const Guild* guild = backend.world.data.Look<GuildBook>().Find(character.guildId);
  return guild != nullptr ? guild->gid : none;
}

const city::Shapes& GuildCities::Shapes() {
  if (!shapes) {
    shapes = std::make_unique<const city::Shapes>(
        city::ShapesOf(backend.runtime.GetAssets().SceneTree(cityScene)));
  }
  return *shapes;
}

GuildCities::City& GuildCities::CityOf(const std::string& gid) {
  std::unique_ptr<City>& city = cities[gid];
  if (!city) {
    const ValueTable& values = backend.Table("city");
    const Guild* guild = backend.world.data.Look<GuildBook>().Find(gid);
    const int level = guild != nullptr ? guild->glevel : 1;
    const float hp = city::TowerHp(level, values.Float("TowerHp"), values.Float("TowerHpPerLevel"));
    city = std::make_unique<City>();
    city->gid = gid;
    city->name = guild != nullptr ? guild->guildName : gid;
    city->zone.NumberOfDefenderReq = values.Int("DefendersNeeded");
    for (int id = 1; values.Has("TowerX_" + std::to_string(id)); ++id) {
      city->towers.push_back({.id = id,
                              .at = {values.Float("TowerX_", id), values.Float("TowerY")},
                              .hp = hp,
                              .maxHp = hp,
                              .level = level});
    }
  }
  Grow(*city);
  return *city;
}

// The guild has risen since its city was made: its towers grow with it, those standing keeping
// the damage that they took, the fallen rising at the new strength.
void GuildCities::Grow(City& city) {
  const Guild* guild = backend.world.data.Look<GuildBook>().Find(city.gid);
  const int level = guild != nullptr ? guild->glevel : 1;
  if (std::ranges::all_of(city.towers, [&](const City::Tower& t) { return t.level == level; })) {
    return;
  }
  const ValueTable& values = backend.Table("city");
  const float hp = city::TowerHp(level, values.Float("TowerHp"), values.Float("TowerHpPerLevel"));
  for (City::Tower& tower : city.towers) {
    if (tower.level == level) continue;
    if (tower.hp > 0) tower.hp = std::max(tower.hp + hp - tower.maxHp, 1.0f);
    tower.maxHp = hp;
    tower.level = level;
  }
  SendTowers(city);
}

GuildCities::City* GuildCities::Find(const Character& character, Visitor** visitor) {
  for (auto& [gid, city] : cities) {
    for (Visitor& v : city->visitors) {
      if (v.character != &character) continue;
      if (visitor != nullptr) *visitor = &v;
      return city.get();
    }
  }
  return nullptr;
}

void GuildCities::Tell(const City& city, std::string_view name, const Json& data,
                       const Player* except) {
  for (const Visitor& v : city.visitors) {
    Player* player = backend.FindPlayer(*v.character);
    if (player != nullptr && player != except) player->Emit(name, data);
  }
}

void GuildCities::Refuse(Player& player, std::string_view request, std::string_view reason) {
  if (!reason.empty()) player.Refuse(reason);
  player.Emit(event::refused, Json::Object({{"request", request}}));
}

// The town's city button: one's own guild's city, or a word why not.
void GuildCities::Where(Player& player) {
  const std::string& gid = OwnGuild(player.character);
  if (gid == "0") return player.Refuse("Join a guild to enter its city");
  if (HeldElsewhere(backend, player.character)) return player.Refuse(heldElsewhere);
  // The button is the town's: from a city, or on the way from one to another, it would take the
  // fighter home whole, past the wounds that the city's own ways keep.
  if (InCity(player.character) || carried.contains(player.character.id)) {
    return player.Refuse("Leave the city first");
  }
  Leave(player.character);
  bound[player.character.id] = gid;
  player.Emit("JoinCity", Json::Object({{"toScene", cityScene}}));
}

void GuildCities::SendTo(Player& player, const std::string& scene, std::string gid) {
  Visitor* visitor = nullptr;
  const bool walksOn =
      scene == cityScene && Find(player.character, &visitor) != nullptr && !visitor->Dead();
  const float hp = walksOn ? visitor->fighter.hp : 0;
  Leave(player.character, false);
  if (scene == cityScene) {
    bound[player.character.id] = gid;
    if (walksOn) carried[player.character.id] = hp;
  } else {
    bound.erase(player.character.id);
  }
  player.Emit(event::portal, Json::Object({{"gotoLobby", 0}, {"gotoZone", 0}, {"toScene", scene}}));
}

void GuildCities::Recount(City& city, Visitor& visitor, bool gone) {
  const ValueTable& values = backend.Table("city");
  const float x = visitor.fighter.position.x;
  const bool in =
      !gone && !visitor.Dead() && x >= values.Float("ZoneFrom") && x <= values.Float("ZoneTo");
  if (in == std::exchange(visitor.inZone, in)) return;
  socket_modes::DefenceZone& zone = city.zone;
  const bool defender = city.SideOf(visitor) == city::defenders;
  const std::optional<bool> shown = in ? (defender ? zone.ShieldUp() : zone.IntruderUp())
                                       : (defender ? zone.ShieldDown() : zone.IntruderDown());
  if (shown) city.shield = *shown;
}

// The scene has loaded: the fighter enters the city that its player was sent to. Every way there
// takes it out of the city where it stood; a join from one who still stands in a city would
// stand its fighter up again whole, healed or past the paid revive, so it is refused.
void GuildCities::Join(Player& player) {
  if (Find(player.character) != nullptr) return Refuse(player, "joinMainCity");
  if (HeldElsewhere(backend, player.character)) {
    return Refuse(player, "joinMainCity", heldElsewhere);
  }
  const auto target = bound.find(player.character.id);
  const std::string& own = OwnGuild(player.character);
  const std::string gid = target != bound.end() ? target->second : own;
  if (own == "0" || backend.world.data.Look<GuildBook>().Find(gid) == nullptr) {
    player.Refuse("Join a guild to enter its city");
    return SendTo(player, std::string(townScene), {});
  }
  City& city = CityOf(gid);
  const ValueTable& values = backend.Table("city");
  const bool home = gid == own;
  const FighterBuild build = backend.Get<Items>().BuildFighter(player.character);
  Visitor visitor{.character = &player.character, .id = player.Id(), .gid = own};
  visitor.fighter = {
      .tag = player.Id(),
      .team = home ? city::defenders : city::visitors,
      .position = {values.Float(home ? "HomeX" : "VisitorX"), values.Float("SpawnY")},
      .stats = battle_rules::PlayerStats(build.stats[0]),
      .weaponId = player.character.look.gunId,
      .weaponLevel = player.character.look.energylevel};
  visitor.fighter.hp = visitor.fighter.maxHp = std::max(visitor.fighter.stats.HpStat, 1.0f);
  // Through a portal or the attack gate a fighter comes as it went, wounds and all: else each way
  // between two cities would heal it for nothing. A visit begins whole from the town, and at home
  // after a fall.
  if (const auto wounds = carried.find(player.character.id); wounds != carried.end()) {
    visitor.fighter.hp = std::clamp(wounds->second, 1.0f, visitor.fighter.maxHp);
    carried.erase(wounds);
  }
  visitor.facingRight = home;
  visitor.sp = values.Float("WholeSp");
  visitor.spAt = backend.runtime.Now();

  const auto describe = [&](const Visitor& v) {
    Json look = Json(v.character->look);
    look.Set("charname", v.character->name);
    return Json::Object({{"id", v.id},
                         {"name", v.character->name},
                         {"look", look},
                         {"guild", v.gid},
                         {"team", city.SideOf(v)},
                         {"HP", v.fighter.maxHp},
                         {"hpLeft", v.fighter.hp},
                         {"x", v.fighter.position.x},
                         {"y", v.fighter.position.y},
                         {"facingRight", v.facingRight}});
  };
  const Json arrival = describe(visitor);
  Tell(city, event::spawn, arrival);
  player.Emit(event::spawn, arrival);
  for (const Visitor& v : city.visitors) player.Emit(event::spawn, describe(v));
  city.visitors.push_back(visitor);
  // In a city, the player is no longer in the town that the others see.
  backend.Get<Town>().Withdraw(player.character);
  player.Emit(event::place, Json::Object({{"tag", "Player"},
                                          {"PlaceName", city.name},
                                          {"isThisMyCity", home ? 1 : 0},
                                          {"OwnerId", player.Id()},
                                          {"charName", player.character.name},
                                          {"shield", city.shield ? 1 : 0}}));
  SendTowers(city, &player);
}

void GuildCities::SendTowers(const City& city, Player* only) {
  for (const City::Tower& tower : city.towers) {
    const auto towerOf = [&](const Visitor& viewer) {
      return Json::Object({{"countryid", viewer.gid == city.gid ? ownColour : otherColour},
                           {"towerid", tower.id},
                           {"CityTowerHP", tower.maxHp},
                           {"CityTowerCHP", tower.hp},
                           {"levelT", tower.level}});
    };
    for (const Visitor& v : city.visitors) {
      Player* player = backend.FindPlayer(*v.character);
      if (player != nullptr && (only == nullptr || only == player))
        player->Emit(event::tower, towerOf(v));
    }
  }
}

void GuildCities::Leave(const Character& character, bool fallen) {
  // Out of a city by a way of its own (the town's spawn, a dropped link), the next join leads home,
  // as the town's city button does: else one fallen or wounded in another's city would stand up
  // there again whole, unpaid. The city's own ways to another city bind the character anew.
  bound.erase(character.id);
  carried.erase(character.id);
  Visitor* visitor = nullptr;
  City* city = Find(character, &visitor);
  if (city == nullptr) return;
  const std::string id = visitor->id;
  Recount(*city, *visitor, true);
  std::erase_if(city->visitors, [&](const Visitor& v) { return v.character == &character; });
  std::erase_if(flights, [&](const auto& flight) { return flight.second.shooter == character.id; });
  Tell(*city, event::leave, Json::Object({{"id", id}, {"fallen", fallen ? 1 : 0}}));
}

// One who quits its guild, or is put out of it, while in a city would stand there on the side of
// the guild that it had on the way in: at home, a defender who holds the shield up and walks out
// through the town's portals. One without that guild could not come in, so it goes to the town.
void GuildCities::TurnOutFormerMembers() {
  std::vector<Player*> former;
  for (const auto& [gid, city] : cities) {
    for (const Visitor& v : city->visitors) {
      if (v.character->guildId == v.gid) continue;
      if (Player* player = backend.FindPlayer(*v.character)) former.push_back(player);
    }
  }
  for (Player* player : former) {
    player->Tell("You are no longer in that guild", session::NoticeColor::Refusal);
    SendTo(*player, std::string(townScene), {});
  }
}

// Only the sender's own fighter moves, by steps that a walk or a fall can make, at the pace that
// a client reports them.
void GuildCities::Move(Player& player, const Json& data) {
  Visitor* visitor = nullptr;
  City* city = Find(player.character, &visitor);
  if (city == nullptr || visitor->Dead()) return;
  // A stream: a garbled place is dropped.
  const Json* position = data.Find("position");
  if (position == nullptr) return;
  const std::optional<float> x = FloatIn(*position, "x"), y = FloatIn(*position, "y");
  const std::optional<bool> facing = FlagIn(data, "facingRight");
  const std::optional<float> tankTilt = FloatIn(data, "tankRotation");
  const std::optional<float> barrelTilt = FloatIn(data, "barrelRotation");
  if (!x || !y || !facing || !tankTilt || !barrelTilt) return;
  const Vec2 at{*x, *y};
  const bool facingRight = *facing;
  const float tilt = *tankTilt, barrel = *barrelTilt;
  const ValueTable& values = backend.Table("city");
  const float reach = values.Float("MoveReach");
  const Vec2 from = visitor->fighter.position;
  // Step by step a fighter could climb into the sky or sink through the ground, where no blast
  // reaches it: it stays in the box of the scene's ground, widened by a step.
  const Rect ground =
      terrain::Landscape::Named(backend.runtime.GetAssets(), values.Text("Ground")).Bounds();
  turn::Stride& stride = visitor->stride;
  const auto beyond = [&](Vec2 base) { return Distance(at, base) > reach; };
  if (std::abs(at.x) > values.Float("MapHalfWidth") || !ground.Grown(reach).Contains(at) ||
      (beyond(from) && (!stride.last || beyond(*stride.last)))) {
    return;
  }
  stride.last = at;
  // A fall is paced by the ground, not by the client: as in the turn battle, only the way sideways
  // and up counts against the stride, or a long fall, reported frame by frame, would leave the
  // fighter behind. A step from the report before that goes beyond the stride is gone toward so
  // far: the place that a stalled link left behind catches up with the fighter, which no later
  // report, too far from it, would move again.
  Vec2 to = stride.Toward(from, at, reach, backend.runtime.Now());
  if (const float step = Distance(to, from); step > reach) to = from + (to - from) * (reach / step);
  // What its walk costs is the backend's to charge, from the places themselves: a client that
  // paid nothing would keep its SP for the doubles, trident and bombs of its volleys. Once they
  // are spent it goes no further sideways than what grows back pays, as its client stops there.
  const double now = backend.runtime.Now();
  const float sp = visitor->SpAt(now, values.Float("WholeSp"), values.Float("SpPerSecond"));
  const float walkSp = values.Float("WalkSp");
  const float run = std::abs(to.x - from.x);
  const float paid = std::min(run, sp / walkSp);
  if (paid < run) to.x = from.x + (to.x - from.x) * (paid / run);
  if (to == from && at != from) return;
  visitor->sp = std::max(sp - paid * walkSp, 0.0f);
  visitor->spAt = now;
  visitor->fighter.position = to;
  visitor->facingRight = facingRight;
  Recount(*city, *visitor);
  Tell(*city, event::move,
       Json::Object({{"id", visitor->id},
                     {"x", to.x},
                     {"y", to.y},
                     {"facingRight", facingRight},
                     {"tankRotation", tilt},
                     {"barrelRotation", barrel}}),
       &player);
}

// The countdown ran out, or the revives did: the dead go back to their own city.
void GuildCities::GoHomeDead(Player& player) {
  Visitor* visitor = nullptr;
  City* city = Find(player.character, &visitor);
  if (city == nullptr || !visitor->Dead()) return Refuse(player, "gotoCityDead");
  const std::string own = visitor->gid;
  Leave(player.character, true);
  SendTo(player, std::string(cityScene), own);
}

void GuildCities::Portal(Player& player, const Json& data) {
  const int place = NumberIn(data, "placeidx", -1);
  Visitor* visitor = nullptr;
  City* city = Find(player.character, &visitor);
  if (city == nullptr || visitor->Dead()) return Refuse(player, "gotoPortal");
  const bool home = city->gid == visitor->gid;
  const ValueTable& values = backend.Table("city");
  const auto near = [&](std::string_view list) {
    for (int n = 0; values.Has(std::string(list) + std::to_string(n)); ++n) {
      if (std::abs(values.Float(list, n) - visitor->fighter.position.x) <=
          values.Float("PortalReach")) {
        return true;
      }
    }
    return false;
  };
  if (place == toTown && home && near("TownPortalX_")) {
    return SendTo(player, std::string(townScene), {});
  }
  if (place == toHome && !home && near("HomePortalX_")) {
    return SendTo(player, std::string(cityScene), visitor->gid);
  }
  Refuse(player, "gotoPortal");
}

// The guilds whose cities one may attack: all but one's own. Entry i of the list is guild i.
void GuildCities::AttackList(Player& player) {
  if (Find(player.character) == nullptr) return;
  const std::string& own = OwnGuild(player.character);
  Json list = Json::Object();
  int count = 0;
  for (const Guild& guild : backend.world.data.Look<GuildBook>().guilds) {
    if (guild.gid == own) continue;
    const std::string at = std::to_string(++count);
    list.Set("GuildName" + at, guild.guildName).Set("GuildId" + at, std::stoi(guild.gid));
  }
  list.Set("Numlist", count);
  player.Emit("AttackGuildListData", list);
}

// From the attack gate of one's own city to another guild's.
void GuildCities::Attack(Player& player, const Json& data) {
  const int gid = NumberIn(data, "placeidx");
  Visitor* visitor = nullptr;
  City* city = Find(player.character, &visitor);
  if (city == nullptr || visitor->Dead()) return Refuse(player, "GotoEnemyGuild");
  // Every city's scene has the gate and its button, so a visitor must hear why nothing happens.
  if (city->gid != visitor->gid) {
    return Refuse(player, "GotoEnemyGuild", "Set out from the attack gate of your own city");
  }
  const ValueTable& values = backend.Table("city");
  const float x = visitor->fighter.position.x;
  if (x < values.Float("AttackFrom") - 1 || x > values.Float("AttackTo") + 1) {
    return Refuse(player, "GotoEnemyGuild", "Stand in the attack gate to set out");
  }
  const Guild* target = backend.world.data.Look<GuildBook>().Find(std::to_string(gid));
  if (target == nullptr || target->gid == visitor->gid) {
    return Refuse(player, "GotoEnemyGuild", "That guild has no city to attack");
  }
  SendTo(player, std::string(cityScene), target->gid);
}

}  // namespace craterwind::practice
