#include "practice/features/town.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "practice/battle/battles.h"
#include "practice/features/tutorial.h"
#include "practice/socket_modes/turn_battles.h"
#include "session/names.h"

namespace craterwind::practice {
namespace {

constexpr float halfWidth = 24;  // of the street
// The townsfolk keep to it, so that their names never run into a passing player's.
constexpr float farSide = 0.5f;
constexpr int walking = 2;
// A client tells its place every two seconds at most. One that sends faster is heard at this pace,
// its latest place at the end of each pause, so that a flood is not passed on to all the town.
constexpr double shortestPause = 0.5;

net::Json Point(Vec2 at) { return net::Json::Object({{"x", at.x}, {"y", at.y}}); }

// What only the own "spawn" carries, as it is while no feature says otherwise.
void AddOwnKeys(net::Json& spawn, const Character& character) {
  for (const char* key :
       {"claimed", "lclaimed", "sclaimed", "quest", "Equipment1", "Equipment2", "Equipment3"}) {
    spawn.Set(key, 0);
  }
  for (int mode = 3; mode <= 9; ++mode) spawn.Set(fmt::format("ArenaMode{}", mode), false);
  spawn.Set("rStatus", 1)
      .Set("purchase", character.purchase)
      .Set("spurchase", character.spurchase)
      .Set("LevelExp", character.experience)
      .Set("LevelMaxExp", LevelMaxExp(character.level))
      .Set("levelReward", character.level);
}

}  // namespace

Town::Town(Backend& backend) : Feature(backend) {
  On("joinCountry", &Town::Join);
  On("updatePosition", &Town::Move);
  backend.entered.Connect(this,
                          [this](Player& player) { AvatarOf(player.character).map = square; });
  backend.left.Connect(this, [this](Player& player) { Withdraw(player.character); });
  backend.Get<Battles>().invited.Connect(this, [this](Character& character) {
    Withdraw(character);
    AvatarOf(character).map = square;
  });
  backend.runtime.Every(Phase::Tick, this, [this] { TellHeld(); });
}

void Town::Join(Player& player) {
  Avatar& own = AvatarOf(player.character);
  // Those around already draw it as it is: a join again, as when the client loads the town anew
  // or sends its join over and over, is not shown to them again.
  const bool shown = own.present && own.id == player.Id();
  // One whom a battle or a turn table holds is there, not here, whatever its client sends: the
  // others see it once it is back, by the join that its way home ends with.
  const bool away = backend.Get<Battles>().Find(player.character) != nullptr ||
                    backend.Get<TurnBattles>().Seated(player.character);
  if (!own.placed || (!shown && Taken(own))) own.position = {FreeSpot(own.map), 0};
  own.placed = true;
  own.player = player;
  own.id = player.Id();
  own.present = !away;

  net::Json spawn = Describe(own);
  AddOwnKeys(spawn, player.character);
  spawn.Set("tutorial", backend.Get<Tutorial>().StepOf(player.character));
  describing.Emit(player, spawn);
  player.Emit("spawn", spawn);
  for (const Avatar& other : avatars) {
    if (&other != &own && other.present && other.map == own.map) {
      player.Emit("spawn", Describe(other));
    }
  }
  if (!shown && !away) Reintroduce(player.character);
  player.Emit("UnblockPanel");
  arrived.Emit(player);
}

void Town::Move(Player& player, const net::Json& data) {
  // A stream: a garbled place is dropped.
  const net::Json* position = data.Find("position");
  const std::optional<float> x = position != nullptr ? FloatIn(*position, "x") : std::nullopt;
  if (!x) return;
  Avatar& avatar = AvatarOf(player.character);
  if (!avatar.present) return;
  const double now = backend.runtime.Now();
  if (now < avatar.toldAt + shortestPause) {
    avatar.held.emplace(*x, FlagIn(data, "facingRight"));
    return;
  }
  avatar.toldAt = now;
  Walk(player.character, *x, FlagIn(data, "facingRight"));
}

void Town::TellHeld() {
  const double now = backend.runtime.Now();
  for (Avatar& avatar : avatars) {
    if (!avatar.held || now < avatar.toldAt + shortestPause) continue;
    const auto [x, facingRight] = *std::exchange(avatar.held, std::nullopt);
    avatar.toldAt = now;
    Walk(*avatar.character, x, facingRight);
  }
}

void Town::Walk(const Character& character, float x, std::optional<bool> facingRight) {
  Avatar& avatar = AvatarOf(character);
  if (!avatar.present) return;
  avatar.facingRight = facingRight.value_or(x >= avatar.position.x);
  avatar.position.x = std::clamp(x, -halfWidth, halfWidth);
  TellOthers(character, "updatePosition", Step(avatar));
}

void Town::Settle(const Character& character, float x) {
  Avatar& avatar = AvatarOf(character);
  avatar.id = "townsfolk-" + character.Cid();
  avatar.position = {x, farSide};
  avatar.facingRight = x < 0;
  avatar.present = true;
  Reintroduce(character);
}

void Town::Transfer(Player& player, int map) {
  Withdraw(player.character);
  AvatarOf(player.character).map = map;
  player.Emit("TransferToGuildCity", net::Json::Object({{"map", map}}));
}

void Town::Reintroduce(const Character& character) {
  TellOthers(character, "spawn", Describe(AvatarOf(character)));
}

void Town::Withdraw(const Character& character) {
  Avatar& avatar = AvatarOf(character);
  TellOthers(character, "disconnected", net::Json::Object({{"id", avatar.id}}));
  avatar.present = false;
  avatar.held.reset();
}

void Town::Unwithdraw(const Character& character) { AvatarOf(character).present = true; }

void Town::Return(Player& player) {
  Avatar& avatar = AvatarOf(player.character);
  if (!avatar.placed || avatar.player.Get() != &player || avatar.id != player.Id()) return;
  if (Taken(avatar)) {
    // Its own client still draws it on the old spot: it walks off to the new one, as the others
    // are told to draw it there at once.
    avatar.position = {FreeSpot(avatar.map), 0};
    player.Emit("updatePosition", Step(avatar));
  }
  avatar.present = true;
  Reintroduce(player.character);
}

void Town::TellFellows(const Character& character, std::string_view event, net::Json data) const {
  TellOthers(character, event, data.Set("cid", character.Cid()));
}

void Town::TellOthers(const Character& character, std::string_view event,
                      const net::Json& data) const {
  for (Player* player : Around(character)) {
    if (&player->character != &character) player->Emit(event, data);
  }
}

bool Town::Stands(const Character& character) const {
  const auto found = std::ranges::find(avatars, &character, &Avatar::character);
  return found != avatars.end() && found->present;
}

std::vector<Player*> Town::Around(const Character& character) const {
  const auto own = std::ranges::find(avatars, &character, &Avatar::character);
  if (own == avatars.end() || !own->present) return {};
  std::vector<Player*> players;
  for (const Avatar& avatar : avatars) {
    if (avatar.present && avatar.player && avatar.map == own->map) {
      players.push_back(avatar.player.Get());
    }
  }
  return players;
}

Town::Avatar& Town::AvatarOf(const Character& character) {
  const auto found = std::ranges::find(avatars, &character, &Avatar::character);
  if (found != avatars.end()) return *found;
  return avatars.emplace_back(Avatar{.character = &character});
}

float Town::FreeSpot(int map) const {
  // Newcomers stand in a row from the fountain, and not on one another's toes: each takes the
  // first spot that no player in the town stands on; when all are taken, the one beside the
  // fountain. The spots are a guild member's plate apart, the widest, so that no plate has to
  // hang over its head, where the hub's buttons may hide it; and the row grows to the right, as
  // the camera keeps each player's own figure left of the middle, near the hub's left buttons,
  // and one who arrived on the left would be drawn under them.
  constexpr float gap = 4;
  constexpr std::array spots{-5.0f,        -5 + gap,     -5 + 2 * gap, -5 + 3 * gap,
                             -5 + 4 * gap, -5 + 5 * gap, -5 + 6 * gap, -5 + 7 * gap};
  const auto free =
      std::ranges::find_if_not(spots, [&](float x) { return Near(x, plateWidth / 2, map); });
  return free != spots.end() ? *free : spots.front();
}

// One who comes back to where another now stands would be drawn behind that one, with only the
// name showing over their heads.
bool Town::Taken(const Avatar& avatar) const {
  return Near(avatar.position.x, plateWidth / 2, avatar.map, &avatar);
}

bool Town::NearAPlayer(float x) const { return Near(x, plateWidth, square); }

bool Town::Near(float x, float reach, int map, const Avatar* besides) const {
  return std::ranges::any_of(avatars, [&](const Avatar& avatar) {
    return &avatar != besides && avatar.present && avatar.player && avatar.map == map &&
           std::abs(avatar.position.x - x) < reach;
  });
}

net::Json Town::Step(const Avatar& avatar) {
  return net::Json::Object({{"id", avatar.id},
                            {"position", Point(avatar.position)},
                            {"enumState", walking},
                            {"facingRight", avatar.facingRight},
                            {"tankRotation", 0},
                            {"barrelRotation", 0}});
}

net::Json Town::Describe(const Avatar& avatar) {
  const Character& character = *avatar.character;
  return net::Json(character.look)
      .Set("id", avatar.id)
      .Set("cid", character.Cid())
      .Set("position", Point(avatar.position))
      .Set("facingRight", avatar.facingRight)
      .Set("username", character.name)
      .Set("charname", character.name)
      .Set("level", character.level)
      .Set("guildName", character.guildName)
      .Set("GuildPos", AtOr(session::GuildPosName, character.guildPos))
      .Set("roomId", "0")
      .Set("droomId", "0")
      .Set("arenaMode", 0);
}

}  // namespace craterwind::practice
