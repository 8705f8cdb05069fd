// The turn battle's tables: players join from the town, bots fill the empty seats, and the rules
// of turn_table.h decide. Requests name no fighter: the seat is the sender's.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "practice/feature.h"
#include "practice/repeats.h"
#include "practice/socket_modes/turn_table.h"

namespace craterwind::practice {

class TurnBattles : public Feature {
 public:
  explicit TurnBattles(Backend& backend);
  ~TurnBattles() override;

  // For tests: the seed of the next table; otherwise one is drawn.
  std::optional<std::uint64_t> nextSeed;
  // Whether the character sits at a table, gathering or running, that it has not left.
  bool Seated(const Character& character);
  // For tests: the running table of a character that sits at one, or null.
  turn::Table* TableOf(const Character& character);
  // For tests: the map of the next table; otherwise one is drawn.
  std::optional<int> nextMap;
  // For tests: how many tables gather or run.
  int Tables() const;
  // The players at the character's table, itself included, or those of its side; nobody when it
  // sits at none. For the chat.
  std::vector<Player*> MatesOf(const Character& character, bool sameSide);

 private:
  struct Game;

  void Join(Player& player, const net::Json& data);
  void TellSeat(Player& player, const Game& game, int seat);
  // `deserts` but for a seat given back from the town, whose player never reached the table.
  void Leave(Player& player, bool deserts);
  void Quit(Player& player, const net::Json& data);
  void Shoot(Player& player, const net::Json& data);
  void Impact(Player& player, const net::Json& data);
  void Move(Player& player, const net::Json& data);
  void Fall(Player& player, const net::Json& data);
  void Skill(Player& player, const net::Json& data);
  void Heal(Player& player, const net::Json& data);
  void Vanish(Player& player, const net::Json& data);
  // A skill, a heal or a vanishing: `use` is given the sender's table and seat, and says why it
  // was refused, or nothing.
  void Press(Player& player, const std::function<std::string_view(turn::Table&, int)>& use);
  void Tick();

  void Open(Game& game);
  // What the table says, to every seat that is still at it but `except`.
  void Tell(const Game& game, int except, std::string_view name, const net::Json& payload);
  void SeatFighters(Game& game, const std::vector<float>& itemPrices);
  // Each seat's fighter, to every player at the table.
  void AnnounceSeats(const Game& game, const std::vector<float>& itemPrices);
  void Close(Game& game);
  // Keeps the running table as it stands before a seat's request changes it. When what the
  // request changed cannot be saved, the world is put back and so is the table: a shot, an item or
  // an end that the world does not keep is undone at the table, and the loot it paid with it.
  void Hold(Game& game);
  void PutBackHeld();
  // The game and seat of a character that sits at a table; null when none.
  Game* Find(const Character& character, int& seat);

  std::deque<std::unique_ptr<Game>> games;
  Repeats shots{backend, "turn_battles.shots"};
  Repeats joins{backend, "turn_battles.joins"};
  // The seat that the last join took, given up when the join cannot be saved.
  struct Joined {
    Game* game = nullptr;
    int seat = 0;
    std::int64_t settle = -1;
  } joined;
  struct Held {
    Game* game = nullptr;
    std::unique_ptr<turn::Table> table;
    std::int64_t settle = -1;
  } held;
};

}  // namespace craterwind::practice
