#include "practice/battle/quick_battle.h"

#include <array>

#include "practice/battle/battles.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"

namespace craterwind::practice {
namespace {

namespace item = battle_protocol::item;

struct ModeFacts {
  int firstMap;
  int lastMap;
  int lastNewcomerMap;  // the later ones need a seasoned fighter
  const char* loader;
};

// From mode 1.
constexpr std::array<ModeFacts, 4> modes{{{1, 6, 6, "LoaderArena"},
                                          {0, 8, 1, "LoaderAdventure"},
                                          {1, 10, 0, "LoaderWar"},
                                          {1, 10, 0, "LoaderWar"}}};

const ModeFacts& FactsOf(GameMode mode) {
  const int number = static_cast<int>(mode);
  if (number < 1 || number > std::ssize(modes)) Fail("a battle's mode is 1 to {}", modes.size());
  return At(modes, number - 1);
}

}  // namespace

QuickBattle::QuickBattle(Backend& backend, int modeNumber, std::optional<int> wantedMap,
                         std::string_view guest)
    : Feature(backend),
      mode(GameMode{modeNumber}),
      map(wantedMap.value_or(FactsOf(mode).firstMap)) {
  const ModeFacts& facts = FactsOf(mode);
  if (map < facts.firstMap || map > facts.lastMap) {
    Fail("mode {} has the maps {} to {}", modeNumber, facts.firstMap, facts.lastMap);
  }

  const Account& account = backend.Get<Accounts>().Guest(guest);
  auto& characters = backend.Get<Characters>();
  if (map <= facts.lastNewcomerMap) {
    characters.CreateNewcomer(account, "Wanderer", male);
  } else {
    characters.CreateVeteran(account);
  }
  backend.entered.Connect(this, [this](Player& player) { Begin(player); });
}

void QuickBattle::Begin(Player& player) const {
  Battle& battle = backend.Get<Battles>().Order({
      .mode = mode,
      .map = map,
      .teams = {{{&player.character}}},
      .bots = {.count = mode == GameMode::Arena ? 1 : 0},
      .landName = "Practice Ground",
      .attacker = {.name = "Wanderers"},
      .owner = {.name = "Straw Guard"},
  });
  battle.seats.front().items = {item::heal, item::iceBomb, item::fireBomb};
  player.firstScene = {FactsOf(mode).loader, "MapRT"};
}

}  // namespace craterwind::practice
