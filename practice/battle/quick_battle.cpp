/*
 * Once constructed, this turns each `entered` signal into a seat in a battle. The constructor
 * settles mode and map and makes the guest's character before it connects, so a refused mode or
 * map leaves nothing behind. Begin then orders a separate battle for the player, or in a war mode
 * lets EnterWar seat the player in the shared `war`. The backend must already have the features
 * fetched here.
 */
#include "practice/battle/quick_battle.h"

#include <algorithm>
#include <array>

#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"

namespace craterwind::practice {
namespace {

namespace item = battle_protocol::item;
using battle_protocol::blueTeam;
using battle_protocol::redTeam;

constexpr int skirmish = 1;
constexpr int arenaBots = 2;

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

std::pair<int, int> QuickBattle::MapsOf(int mode) {
  const ModeFacts& facts = FactsOf(GameMode{mode});
  return {facts.firstMap, facts.lastMap};
}

// `mode` must stay declared before `map`, whose initializer reads it. value_or evaluates its
// argument even when a map is given, so a bad mode throws here either way.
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
  // In mode 2, maps 0 and 1 get a newcomer and maps 2 to 8 a veteran. Modes 3 and 4 start at map
  // 1, above their limit of 0, so they always get a veteran.
  if (map <= facts.lastNewcomerMap) {
    characters.CreateNewcomer(account, "Wanderer", male);
  } else {
    characters.CreateVeteran(account);
  }
  backend.entered.Connect(this, [this](Player& player) { Begin(player); });
}

void QuickBattle::Begin(Player& player) {
  // Back in its battle after a lost link.
  if (backend.Get<Battles>().Find(player.character) != nullptr) return;
  if (IsWar(mode)) {
    EnterWar(player.character).items = {item::heal, item::siegeBomb, item::siegeBomb};
  } else {
    Battle& battle = backend.Get<Battles>().Order({
        .mode = mode,
        .battleType = mode == GameMode::Arena ? skirmish : 0,
        .map = map,
        .teams = {{{&player.character}}},
        .bots = {.count = mode == GameMode::Arena ? arenaBots : 0},
    });
    battle.seats.front().items = {item::heal, item::iceBomb, item::fireBomb};
  }
  // Set last: if ordering or joining throws, the first scene stays as it was.
  player.firstScene = {FactsOf(mode).loader, "MapRT"};
}

// All players meet in one war, each on the side that is short of fighters. The first attacks.
Seat& QuickBattle::EnterWar(Character& character) {
  if (!war || war->Over()) {
    war = backend.Get<Wars>().Declare({
        .mode = mode,
        .map = map,
        .landName = backend.Table("economy").Text(fmt::format("landName_{}", map)),
        .attacker = {.name = "Wanderers", .level = 3, .buildingLevel = 3, .bgId = 1, .iconId = 1},
        .owner = {.name = "Straw Guard", .level = 5, .buildingLevel = 2, .bgId = 2, .iconId = 2},
    });
  }
  // A tie goes to red: 0 to 0 gives red, then 1 to 0 gives blue.
  const int team = war->Present(redTeam) > war->Present(blueTeam) ? blueTeam : redTeam;
  backend.Get<Battles>().JoinWar(*war, character, team);
  // Relies on JoinWar adding the new seat at the end.
  return war->seats.back();
}

}  // namespace craterwind::practice
