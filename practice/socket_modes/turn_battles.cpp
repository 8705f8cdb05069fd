#include "practice/socket_modes/turn_battles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ranges>

#include "battle_protocol/turn_events.h"
#include "battle_rules/rules/stats.h"
#include "practice/battle/battle_balance.h"
#include "practice/battle/battles.h"
#include "practice/features/characters.h"
#include "practice/features/town.h"
#include "practice/features/whereabouts.h"
#include "practice/items/items.h"
#include "practice/rooms/battle_item_shop.h"
#include "practice/rooms/loot.h"
#include "practice/social/boards.h"
#include "practice/social/rewards.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/turn_game.h"
#include "terrain/landscape.h"

namespace craterwind::practice {
namespace {

namespace event = battle_protocol::turn_event;
using net::Json;

// Players take the seats in turn order, so that three of them face each other two against one.
constexpr std::array<int, turn::seatCount> seatingOrder{0, 3, 1, 4, 2, 5};

// A belt's item as a turn fighter holds it. It has the ice bomb, the heal and invisibility only: a
// fire or siege bomb showed in its slot, where a press did nothing. The belt keeps it for the
// hosted battles.
int SocketItem(int item) {
  namespace kind = socket_modes::battle_item;
  return item >= kind::iceBomb && item <= kind::invisibility ? item : kind::empty;
}

// Where a fighter set down at `x` comes to stand: on the highest ground there. The clients drop
// their fighters onto the same outline, so a bot, which reports no place, is where they show it.
float GroundAt(const terrain::Landscape& landscape, float x) {
  float top = terrain::Landscape::floor;
  for (const terrain::Land& land : landscape.lands) {
    if (x >= land.Left() && x <= land.Right()) top = std::max(top, land.Top(x));
  }
  return top;
}

// How many turn maps the tables know a ground for.
int MapCount(const ValueTable& values) {
  int count = 0;
  while (values.Has(fmt::format("Ground_{}", count))) ++count;
  return count;
}

turn::Times TimesOf(const ValueTable& values) {
  return {.open = values.Float("OpenSeconds"),
          .turn = values.Float("TurnSeconds"),
          .bot = values.Float("BotSeconds"),
          .flight = values.Float("FlightSeconds"),
          .between = values.Float("BetweenSeconds"),
          .rounds = values.Int("Rounds"),
          .gravity = values.Float("Gravity"),
          .spread = values.Float("Spread"),
          .botJitter = values.Float("BotJitter"),
          .effectTurns = values.Int("EffectTurns"),
          .pathSlack = values.Float("PathSlack"),
          .walkSp = values.Float("WalkSP")};
}

// SP prices by item id, as the fighters' template would have them.
std::vector<float> ItemPrices(const ValueTable& values) {
  std::vector<float> prices;
  while (values.Has(fmt::format("ItemSP_{}", prices.size()))) {
    prices.push_back(values.Float("ItemSP_", static_cast<int>(prices.size())));
  }
  return prices;
}

// Whether another of the seat's guild is still at the table on its side.
bool GuildMateBeside(const Seats& seats, const turn::Table& table, int seat) {
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  const Character* own = seats.at(at(seat));
  std::vector<const Character*> side;
  for (int other = 0; other < turn::seatCount; ++other) {
    const turn::Fighter& fighter = table.fighters.at(at(other));
    if (fighter.present && fighter.team == table.fighters.at(at(seat)).team) {
      side.push_back(seats.at(at(other)));
    }
  }
  return own != nullptr && Rewards::GuildMateAmong(*own, side);
}

}  // namespace

// The ground of the table's map. An id that names no map is played on the first, as the clients
// load the first map for it.
const terrain::Landscape& TurnGroundOf(Assets& assets, const ValueTable& values, int map) {
  const bool known = map >= 0 && map < MapCount(values);
  return terrain::Landscape::Named(assets, values.Text(fmt::format("Ground_{}", known ? map : 0)));
}

TurnBattles::TurnBattles(Backend& backend) : Feature(backend) {
  On(std::string(event::join), &TurnBattles::Join);
  On(std::string(event::leave), &TurnBattles::Quit);
  On("fireBullet", &TurnBattles::Shoot);
  On("collisionDestroy", &TurnBattles::Impact);
  On("updatePositionTurn", &TurnBattles::Move);
  On(std::string(event::fall), &TurnBattles::Fall);
  On("SkillEmit", &TurnBattles::Skill);
  On("SoloHealEmit", &TurnBattles::Heal);
  On("SoloInviEmit", &TurnBattles::Vanish);
  // A seat's request whose changes cannot be saved puts its table back as the world is put back.
  using namespace std::string_view_literals;
  for (const std::string_view held :
       {event::leave, "fireBullet"sv, "collisionDestroy"sv, event::fall, "SkillEmit"sv,
        "SoloHealEmit"sv, "SoloInviEmit"sv}) {
    backend.RefuseUnsaved(std::string(held), [this](net::SocketPeer& /*peer*/) { PutBackHeld(); });
  }
  backend.RefuseUnsaved(std::string(event::join), [this](net::SocketPeer& /*peer*/) {
    const Joined seated = std::exchange(joined, {});
    const bool standing =
        std::ranges::any_of(games, [&](const auto& game) { return game.get() == seated.game; });
    if (!standing || seated.settle != this->backend.Settles()) return;
    Character* character = seated.game->seats.at(static_cast<std::size_t>(seated.seat));
    if (seated.game->stage != Game::Stage::Gathering || character == nullptr) return;
    seated.game->seats.at(static_cast<std::size_t>(seated.seat)) = nullptr;
    if (seated.game->Humans() == 0) seated.game->stage = Game::Stage::Over;
    this->backend.Get<Town>().Unwithdraw(*character);
  });
  backend.left.Connect(this, [this](Player& player) { Leave(player, true); });
  backend.runtime.Every(Phase::Tick, this, [this] { Tick(); });
}

TurnBattles::~TurnBattles() = default;

TurnBattles::Game* TurnBattles::Find(const Character& character, int& seat) {
  for (auto& game : games) {
    if (game->stage == Game::Stage::Over) continue;
    for (seat = 0; seat < turn::seatCount; ++seat) {
      if (game->seats.at(static_cast<std::size_t>(seat)) != &character) continue;
      // One who has left a running battle may join another.
      const bool left = game->stage == Game::Stage::Running &&
                        !game->table->fighters.at(static_cast<std::size_t>(seat)).present;
      if (!left) return game.get();
    }
  }
  return nullptr;
}

std::vector<Player*> TurnBattles::MatesOf(const Character& character, bool sameSide) {
  std::vector<Player*> mates;
  int seat = 0;
  Game* game = Find(character, seat);
  if (game == nullptr) return mates;
  for (int other = 0; other < turn::seatCount; ++other) {
    const Character* mate = game->seats.at(static_cast<std::size_t>(other));
    if (mate == nullptr || (sameSide && turn::TeamOf(other) != turn::TeamOf(seat))) continue;
    int mateSeat = 0;
    if (Find(*mate, mateSeat) != game) continue;  // gone from this table
    if (Player* player = backend.FindPlayer(*mate)) mates.push_back(player);
  }
  return mates;
}

bool TurnBattles::Seated(const Character& character) {
  int seat = 0;
  return Find(character, seat) != nullptr;
}

int TurnBattles::Tables() const {
  return static_cast<int>(std::ranges::count_if(
      games, [](const auto& game) { return game->stage != Game::Stage::Over; }));
}

turn::Table* TurnBattles::TableOf(const Character& character) {
  int seat = 0;
  Game* game = Find(character, seat);
  return game != nullptr && game->stage == Game::Stage::Running ? game->table.get() : nullptr;
}

void TurnBattles::Join(Player& player, const Json& data) {
  int seat = 0;
  if (const Game* at = Find(player.character, seat)) {
    // A copy of the join just done, in this read or a later one, hears its seat again. Refused, it
    // would stand over the table's waiting screen as if the seat had not been taken. Once the
    // table plays, its seats have been told: the seat again would open a waiting screen that no
    // seat ever reaches, so the join is refused as any other.
    if (at->stage == Game::Stage::Gathering && joins.Copy(player, event::join, data)) {
      return TellSeat(player, *at, seat);
    }
    return player.Refuse("You are already at a table");
  }
  // A table is given the belt as a battle is: in both at once, each would use the same items.
  if (HeldElsewhere(backend, player.character)) return player.Refuse(heldElsewhere);
  if (backend.Get<GuildCities>().InCity(player.character)) {
    return player.Refuse("Leave the city first");
  }
  const auto open = std::ranges::find_if(games, [](const auto& game) {
    return game->stage == Game::Stage::Gathering && game->Humans() < turn::seatCount;
  });
  Game* game = open != games.end() ? open->get() : nullptr;
  if (game == nullptr) {
    game = games.emplace_back(std::make_unique<Game>()).get();
    game->startBy = backend.runtime.Now() + backend.Table("turns").Float("GatherSeconds");
    game->map = nextMap ? *std::exchange(nextMap, std::nullopt)
                        : backend.runtime.Rng().Int(0, MapCount(backend.Table("turns")));
  }
  const int free = *std::ranges::find_if(
      seatingOrder, [&](int s) { return game->seats.at(static_cast<std::size_t>(s)) == nullptr; });
  game->seats.at(static_cast<std::size_t>(free)) = &player.character;
  // A first bag, with its starter kit, is made when it is first asked for: here, in the join,
  // rather than at the table's opening, whose seats a world that cannot be saved would keep from
  // every player while the table ran on. A join that cannot be saved gives its seat up again.
  backend.Get<Items>().BagOf(player.character);
  joined = {.game = game, .seat = free, .settle = backend.Settles() + 1};
  // Seated, the player is no longer in the town that the others see.
  backend.Get<Town>().Withdraw(player.character);
  joins.Done(player, event::join, data);
  TellSeat(player, *game, free);
  if (game->Humans() == turn::seatCount) Open(*game);
}

void TurnBattles::TellSeat(Player& player, const Game& game, int seat) {
  player.Emit(event::order, Json::Object({{"PlayerNum", turn::TurnNumberOf(seat)},
                                          {"Tag", turn::TagOf(seat)},
                                          {"ArenaMapId", game.map}}));
}

void TurnBattles::Open(Game& game) {
  const ValueTable& values = backend.Table("turns");
  const std::uint64_t seed =
      nextSeed ? *std::exchange(nextSeed, std::nullopt) : backend.runtime.Rng().Bits();
  game.stage = Game::Stage::Running;
  Game* self = &game;
  game.table = std::make_unique<turn::Table>(
      backend.Table<Balance>("battle").data, TimesOf(values), seed,
      [this, self](int except, std::string_view name, const Json& payload) {
        Tell(*self, except, name, payload);
      });
  game.table->itemUsed = [self](int seat, int slot) {
    if (Character* character = self->seats.at(static_cast<std::size_t>(seat))) {
      At(BattleItemShop::SlotsOf(*character), slot) = battle_protocol::item::none;
    }
  };
  // For the tasks, as the battle server's outcome counts a hosted battle's hits and downed foes.
  game.table->struck = [this, self](int seat, int downed) {
    const Character* seated = self->seats.at(static_cast<std::size_t>(seat));
    // One who has left the table gets nothing of it, as of a hosted battle, whatever a shot that
    // it left in the air still strikes.
    if (seated == nullptr || !self->table->fighters.at(static_cast<std::size_t>(seat)).present) {
      return;
    }
    // Through the world, so that the count is saved even of one who has signed out meanwhile.
    Character* character = backend.world.FindCharacter(seated->Cid());
    if (character == nullptr) return;
    auto& rewards = backend.Get<Rewards>();
    const bool withGuild = GuildMateBeside(self->seats, *self->table, seat);
    rewards.Note(*character, Deed::Hit, 1, withGuild);
    if (downed > 0) {
      rewards.Note(*character, Deed::Downed, downed, withGuild);
      backend.Get<Boards>().NoteKills(*character, downed);
    }
  };
  // A shot's way ends where it meets the map's ground, as every client's copy of it does.
  const terrain::Landscape& ground = TurnGroundOf(backend.runtime.GetAssets(), values, game.map);
  game.table->inGround = [&ground, depth = values.Float("PathSlack")](Vec2 at) {
    return turn::InGround(ground, at, depth);
  };
  game.table->nearGround = [&ground, reach = values.Float("PathSlack")](Vec2 at) {
    return turn::NearGround(ground, at, reach);
  };
  const std::vector<float> itemPrices = ItemPrices(values);
  SeatFighters(game, itemPrices);
  AnnounceSeats(game, itemPrices);
  game.table->Start(backend.runtime.Now());
}

void TurnBattles::Tell(const Game& game, int except, std::string_view name, const Json& payload) {
  for (int seat = 0; seat < turn::seatCount; ++seat) {
    Character* character = game.seats.at(static_cast<std::size_t>(seat));
    Player* player = character != nullptr ? backend.FindPlayer(*character) : nullptr;
    // A player who has left is in the town, and hears no more of this table.
    if (player == nullptr || seat == except ||
        !game.table->fighters.at(static_cast<std::size_t>(seat)).present) {
      continue;
    }
    if (name == event::turn) {
      Json mine = payload;
      mine.Set("MyTurn", payload.Text("tag") == turn::TagOf(seat));
      player->Emit(name, mine);
    } else {
      player->Emit(name, payload);
    }
  }
}

void TurnBattles::SeatFighters(Game& game, const std::vector<float>& itemPrices) {
  const ValueTable& values = backend.Table("turns");
  const terrain::Landscape& landscape = TurnGroundOf(backend.runtime.GetAssets(), values, game.map);
  battle_rules::BotStatPool pool;
  std::vector<turn::Fighter>& fighters = game.table->fighters;
  for (int seat = 0; seat < turn::seatCount; ++seat) {
    turn::Fighter fighter{.tag = turn::TagOf(seat),
                          .team = turn::TeamOf(seat),
                          .position = {values.Float("SeatX_", seat), 0}};
    fighter.position.y = GroundAt(landscape, fighter.position.x);
    fighter.state.sp.WholeSP = values.Float("WholeSP");
    for (std::size_t id = 0;
         id < itemPrices.size() && id < fighter.state.prices.BattleItemSP.size(); ++id) {
      fighter.state.prices.BattleItemSP.at(id) = itemPrices[id];
    }
    if (Character* character = game.seats.at(static_cast<std::size_t>(seat))) {
      const FighterBuild build = backend.Get<Items>().BuildFighter(*character);
      fighter.stats = battle_rules::PlayerStats(build.stats[0]);
      // As the battle server has them: the weapon's id, and its evolution as its level.
      fighter.weaponId = character->look.gunId;
      fighter.weaponLevel = character->look.energylevel;
      std::ranges::transform(BattleItemShop::SlotsOf(*character), fighter.items.begin(),
                             SocketItem);
      pool.Add(fighter.stats);
    } else {
      fighter.bot = true;
    }
    fighter.state.weaponId = fighter.weaponId;
    fighters.push_back(fighter);
  }
  // The bots are made from the players' stats, so they come once every player is seated.
  const battle_rules::ServerData& data = backend.Table<Balance>("battle").data;
  for (turn::Fighter& fighter : fighters) {
    if (fighter.bot) fighter.stats = pool.BotStats(data, values.Int("BotLevel"));
    // Whole, as the seat tells it and as every blow and heal takes from it: a bot's average
    // would otherwise keep a fraction that no client shows.
    fighter.hp = fighter.maxHp = std::max(std::round(fighter.stats.HpStat), 1.0f);
  }
}

void TurnBattles::AnnounceSeats(const Game& game, const std::vector<float>& itemPrices) {
  for (int seat = 0; seat < turn::seatCount; ++seat) {
    const turn::Fighter& fighter = game.table->fighters.at(static_cast<std::size_t>(seat));
    Character* character = game.seats.at(static_cast<std::size_t>(seat));
    Player* player = character != nullptr ? backend.FindPlayer(*character) : nullptr;
    // A bot wears the starter's dress, in turn a woman's and a man's: a gender alone draws the same
    // figure for both.
    Json look = character != nullptr
                    ? Json(character->look)
                    : Json(backend.Get<Characters>().NewcomerLook(seat % 2 == 0 ? female : male));
    const std::string name = character != nullptr ? character->name : "Bot " + fighter.tag;
    look.Set("charname", name);
    Json entry = Json::Object({{"tag", fighter.tag},
                               {"id", player != nullptr ? player->Id() : ""},
                               {"name", name},
                               {"team", fighter.team},
                               {"look", look},
                               {"HP", static_cast<int>(fighter.maxHp)},
                               {"x", fighter.position.x},
                               {"y", fighter.position.y},
                               {"SP", fighter.state.sp.WholeSP},
                               {"weaponId", fighter.weaponId},
                               {"ItemSP", Json(itemPrices)}});
    for (int slot = 0; slot < std::ssize(fighter.items); ++slot) {
      entry.Set(fmt::format("ItemId{}", slot + 1),
                fighter.items.at(static_cast<std::size_t>(slot)));
    }
    for (Character* other : game.seats) {
      if (Player* listener = other != nullptr ? backend.FindPlayer(*other) : nullptr) {
        listener->Emit(event::seat, entry);
      }
    }
  }
}

void TurnBattles::Close(Game& game) {
  game.stage = Game::Stage::Over;
  const int winner = game.table->Winner();
  auto& loot = backend.Get<Loot>();
  auto& rewards = backend.Get<Rewards>();
  for (int seat = 0; seat < turn::seatCount; ++seat) {
    Character* character = game.seats.at(static_cast<std::size_t>(seat));
    if (character == nullptr || !game.table->fighters.at(static_cast<std::size_t>(seat)).present) {
      continue;
    }
    const Loot::Outcome outcome = winner == turn::neitherTeam    ? Loot::Outcome::Draw
                                  : winner == turn::TeamOf(seat) ? Loot::Outcome::Victory
                                                                 : Loot::Outcome::Defeat;
    loot.Award(*character, backend.Table("turns").Int("LootType"), outcome);
    // A turn battle is a battle fought for the tasks too; the table, not a client, decided it.
    const bool withGuild = GuildMateBeside(game.seats, *game.table, seat);
    rewards.Note(*character, Deed::Fought, 1, withGuild);
    if (outcome == Loot::Outcome::Victory) {
      rewards.Note(*character, Deed::Won, 1, withGuild);
      backend.Get<Boards>().NoteWin(*character);
    }
  }
}

void TurnBattles::Hold(Game& game) {
  held = {.game = &game,
          .table = std::make_unique<turn::Table>(*game.table),
          .settle = backend.Settles() + 1};
}

void TurnBattles::PutBackHeld() {
  Held before = std::exchange(held, {});
  const bool standing =
      std::ranges::any_of(games, [&](const auto& game) { return game.get() == before.game; });
  if (!standing || before.settle != backend.Settles()) return;
  const bool ended = before.game->table->Over();
  before.game->table = std::move(before.table);
  before.game->stage = Game::Stage::Running;
  if (ended) backend.Get<Loot>().TakeBackAwards();
}

void TurnBattles::Tick() {
  const double now = backend.runtime.Now();
  for (auto& game : games) {
    if (game->stage == Game::Stage::Gathering && now >= game->startBy) Open(*game);
    if (game->stage != Game::Stage::Running) continue;
    game->table->Tick(now);
    if (game->table->Over()) Close(*game);
  }
  std::erase_if(games, [](const auto& game) { return game->stage == Game::Stage::Over; });
}

void TurnBattles::Leave(Player& player, bool deserts) {
  int seat = 0;
  Game* game = Find(player.character, seat);
  if (game == nullptr) return;
  if (game->stage == Game::Stage::Gathering) {
    game->seats.at(static_cast<std::size_t>(seat)) = nullptr;
    if (game->Humans() == 0) game->stage = Game::Stage::Over;
    return;
  }
  game->table->Leave(seat, backend.runtime.Now());
  if (deserts) Loot::Desert(player.character);
  // With no player left the table would play on among its bots for nobody: it ends unpaid.
  const auto& fighters = game->table->fighters;
  const bool anyone = std::ranges::any_of(std::views::iota(0, turn::seatCount), [&](int s) {
    return game->seats.at(static_cast<std::size_t>(s)) != nullptr &&
           fighters.at(static_cast<std::size_t>(s)).present;
  });
  if (!anyone) game->stage = Game::Stage::Over;
}

// The client stays in the battle's scene until it is told to go, seated or not. One that gives
// back, from the town, a seat that came after its player was told that no answer came ("Stay")
// never went: it is back in the town that the others see at once, and loads nothing.
void TurnBattles::Quit(Player& player, const Json& data) {
  const bool stays = FlagIn(data, "Stay").value_or(false);
  int seat = 0;
  Game* game = Find(player.character, seat);
  if (game != nullptr && game->stage == Game::Stage::Running) Hold(*game);
  // One who has played at the table has reached it: its word that it never did is not taken, or
  // any fighter could keep its run of wins from a battle that goes badly by saying so. Nor is it
  // from one that has sat out the opening and watched the turns, acting or not: a seat that came
  // late is given back at once, and its Stay comes while the cameras still pan, or sooner.
  const bool reached =
      game != nullptr && (game->played.at(static_cast<std::size_t>(seat)) ||
                          (game->stage == Game::Stage::Running && !game->table->Opening()));
  Leave(player, !stays || reached);
  if (!stays) {
    player.Emit("loadCountry");
    return;
  }
  if (game != nullptr) backend.Get<Town>().Return(player);
}

}  // namespace craterwind::practice
