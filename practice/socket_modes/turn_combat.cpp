// The turn battle's fighting: shots and their impacts, falls, the belt's skills and items, and the
// places that the fighters report. The seat is always the sender's.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "practice/socket_modes/turn_game.h"

namespace craterwind::practice {
namespace {

using net::Json;

// Deep in the deadly zone under every turn map, where the clients park their dead too.
constexpr float deadlyDepth = -25;

constexpr std::string_view cannotUseNow = "You cannot use that now";

}  // namespace

void TurnBattles::Shoot(Player& player, const Json& data) {
  int seat = 0;
  Game* game = Find(player.character, seat);
  if (game == nullptr) return;
  // Nobody's turn has come while the table gathers.
  if (game->stage != Game::Stage::Running) return player.Refuse("It is not your turn");
  Hold(*game);
  game->played.at(static_cast<std::size_t>(seat)) = true;
  const std::optional<float> degrees = FloatIn(data, "angleRotation"),
                             power = FloatIn(data, "spower");
  const std::optional<bool> facingRight = FlagIn(data, "facingRight");
  const std::optional<int> numbshot = IntIn(data, "numbshot");
  if (!degrees || !power || !facingRight || !numbshot) return player.Refuse("That is not a shot");
  // The shot just played is its table's: the round, the turn and the seat's place that a shot
  // names come again at a later table, where the same shot is no copy of it.
  const std::string fired = "fireBullet " + game->id;
  // A copy sent at once is the turn just played: the launch, or the next turn, answers it.
  if (shots.Again(player, fired, data)) return;
  const turn::Fire fire{
      .degrees = *degrees, .facingRight = *facingRight, .power = *power, .numbshot = *numbshot};
  if (!game->table->Shoot(seat, fire, backend.runtime.Now())) {
    // A pass that comes after its turn ran out has what it asked for; a shot is too late.
    if (game->table->RanOut(seat)) {
      // The banner of the turn's end already reads "Time's up": this says what became of the shot.
      if (fire.numbshot > 0) player.Refuse("Your shot came too late");
      return;
    }
    // Later still, the next turn has begun: it was the player's turn when they sent it.
    if (game->table->RanOutBefore(seat)) {
      return player.Refuse(fire.numbshot > 0 ? "Your shot came too late"
                                             : "Your turn had already ended");
    }
    // So is one that comes in a later read: the shot or the pass just played, to the letter, which
    // nobody sends out of turn.
    if (shots.Copy(player, fired, data)) return;
    return player.Refuse("It is not your turn");
  }
  shots.Done(player, fired, data);
  if (game->table->Over()) Close(*game);
}

// Every client with a copy of the shot reports it: the first report of a launched shot that lies on
// its way counts, the rest are dropped without a word.
void TurnBattles::Impact(Player& player, const Json& data) {
  int seat = 0;
  Game* game = Find(player.character, seat);
  if (game == nullptr || game->stage != Game::Stage::Running) return;
  Hold(*game);
  game->played.at(static_cast<std::size_t>(seat)) = true;
  const std::string id = TextIn(data, "id");
  const std::optional<float> x = FloatIn(data, "x"), y = FloatIn(data, "y");
  if (!x || !y) return;
  const Vec2 at{*x, *y};
  game->table->Impact(seat, id, at, backend.runtime.Now());
  if (game->table->Over()) Close(*game);
}

// Its reported places stop at the map's edge, so the backend cannot see a fall: the own client
// tells it. Nobody but its own player loses by that word, as by leaving.
void TurnBattles::Fall(Player& player, const Json& /*data*/) {
  int seat = 0;
  Game* game = Find(player.character, seat);
  if (game == nullptr || game->stage != Game::Stage::Running) return;
  Hold(*game);
  game->played.at(static_cast<std::size_t>(seat)) = true;
  const float x = game->table->fighters.at(static_cast<std::size_t>(seat)).position.x;
  game->table->Fall(seat, {x, deadlyDepth}, backend.runtime.Now());
  if (game->table->Over()) Close(*game);
}

// The seat is the sender's, whatever "ownertag" and "activator" say. A press from one at no table
// is dropped without a word, as a shot is: the practice field's fighter plays on its own and sends
// them all.
void TurnBattles::Press(Player& player,
                        const std::function<std::string_view(turn::Table&, int)>& use) {
  int seat = 0;
  Game* game = Find(player.character, seat);
  if (game == nullptr) return;
  if (game->stage != Game::Stage::Running) return player.Refuse(cannotUseNow);
  Hold(*game);
  game->played.at(static_cast<std::size_t>(seat)) = true;
  if (const std::string_view refusal = use(*game->table, seat); !refusal.empty()) {
    player.Refuse(refusal);
  }
}

void TurnBattles::Skill(Player& player, const Json& data) {
  const int skill = NumberIn(data, "SkillId", -1);
  Press(player, [skill](turn::Table& table, int seat) {
    return table.Skill(seat, skill) ? std::string_view() : cannotUseNow;
  });
}

void TurnBattles::Heal(Player& player, const Json& /*data*/) {
  Press(player, [](turn::Table& table, int seat) -> std::string_view {
    switch (table.Heal(seat)) {
      case turn::Table::Healed::yes:
        return {};
      case turn::Table::Healed::unhurt:
        return "Your HP is already full";
      case turn::Table::Healed::no:
        break;
    }
    return cannotUseNow;
  });
}

void TurnBattles::Vanish(Player& player, const Json& /*data*/) {
  Press(player, [](turn::Table& table, int seat) {
    return table.Vanish(seat) ? std::string_view() : cannotUseNow;
  });
}

// Only the sender's own fighter moves, in its own turn, by steps that its wheels and a fall can
// make. A client reports its place every 0.2 s while its fighter is free, which is in its own turn:
// a walk goes about 0.6 units in that time. A locked fighter can only settle or fall, and its fall
// is reported at its next turn: so a step may go down as far as the map, but sideways and up only
// `MoveReach`, and no further in each 0.2 s however many steps come. A step from the report before
// that goes beyond is gone toward so far, so that a place left behind by a stalled link catches up
// with the fighter.
void TurnBattles::Move(Player& player, const Json& data) {
  int seat = 0;
  Game* game = Find(player.character, seat);
  if (game == nullptr || game->stage != Game::Stage::Running) return;
  game->played.at(static_cast<std::size_t>(seat)) = true;
  // A stream: a garbled place is dropped.
  const Json* position = data.Find("position");
  const std::optional<float> x = position != nullptr ? FloatIn(*position, "x") : std::nullopt;
  const std::optional<float> y = position != nullptr ? FloatIn(*position, "y") : std::nullopt;
  if (!x || !y) return;
  const Vec2 at{*x, *y};
  const ValueTable& values = backend.Table("turns");
  const float reach = values.Float("MoveReach");
  const Rect map =
      TurnGroundOf(backend.runtime.GetAssets(), values, game->map).Bounds().Grown(reach);
  const Vec2 from = game->table->fighters.at(static_cast<std::size_t>(seat)).position;
  turn::Stride& stride = game->strides.at(static_cast<std::size_t>(seat));
  const auto beyond = [&](Vec2 base) {
    return std::abs(at.x - base.x) > reach || at.y - base.y > reach;
  };
  if (!map.Contains(at) || (beyond(from) && (!stride.last || beyond(*stride.last)))) return;
  stride.last = at;
  const Vec2 to = stride.Toward(from, at, reach, backend.runtime.Now());
  if (to == from && at != from) return;
  game->table->Move(seat, to);
}

}  // namespace craterwind::practice
