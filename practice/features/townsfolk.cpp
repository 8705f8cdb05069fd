/*
 * Plays the characters of the "townsfolk" table that no account owns. The constructor places them
 * in the town and hooks up the signals; from then on each tick may move some of them and let one
 * speak to the players around it. A player's entry marks a greeting as due, and the arrival in
 * town delivers it. Speeches and answers to whispers draw on the same list of sayings, so each
 * moves the other's place in it.
 */
#include "practice/features/townsfolk.h"

#include <algorithm>

#include "engine/core/text.h"
#include "practice/features/accounts.h"
#include "practice/features/chat.h"
#include "practice/features/town.h"

namespace craterwind::practice {
namespace {

constexpr float roaming = 1.8f;  // units to each side of home
constexpr float shortestRest = 4, longestRest = 11;
constexpr float shortestSilence = 25, longestSilence = 50;

// Keeps a reference, not a copy, so the element has to outlive it.
struct Habits {
  explicit Habits(const Element& root) : root(root) {}
  const Element& root;
};

}  // namespace

Townsfolk::Townsfolk(Backend& backend) : Feature(backend) {
  auto& town = backend.Get<Town>();
  for (const Element& habit : backend.Table<Habits>("townsfolk").root.children) {
    Attributes xml(habit);
    const Character* character = backend.world.FindCharacterNamed(xml.Get("name"));
    // In a world from before this entry, the name is nobody's or a player's.
    if (character == nullptr || character->accountId != 0) continue;
    Stroller& stroller = strollers.emplace_back(Stroller{character, xml.Get<float>("home")});
    for (const Element& line : xml.Children()) stroller.sayings.emplace_back(Trim(line.text));
    xml.RejectUnread();
    town.Settle(*character, stroller.home);
  }

  // Holds the first speech back until 25 game seconds; the walks have no such delay, as walkAt
  // starts at 0.
  speakAt = shortestSilence;
  backend.entered.Connect(this, [this](Player& player) {
    const auto last = greeted.find(player.character.id);
    // A battle or a mended link brings the same session again, which leaves nothing to greet.
    if (last == greeted.end() || last->second != SessionOf(player)) {
      toGreet.insert(player.character.id);
    }
  });
  town.arrived.Connect(this, &Townsfolk::Greet);
  backend.Get<Chat>().whispered.Connect(this, &Townsfolk::Answer);
  backend.runtime.Every(Phase::Tick, this, [this] { Tick(); });
}

void Townsfolk::Tick() {
  const double now = backend.runtime.Now();
  auto& town = backend.Get<Town>();
  for (Stroller& stroller : strollers) {
    if (now < stroller.walkAt) continue;
    // Set before the tries, so that one who finds no free spot also rests before trying again.
    stroller.walkAt = now + random.Float(shortestRest, longestRest);
    // They stop where no player stands, so that their names are never printed over each other:
    // a few tries, or else they stay where they are.
    for (int tries = 0; tries < 4; ++tries) {
      const float goal = stroller.home + random.Float(-roaming, roaming);
      if (town.NearAPlayer(goal)) continue;
      town.Walk(*stroller.character, goal);
      break;
    }
  }

  // Without strollers the remainder below would divide by zero.
  if (now < speakAt || strollers.empty()) return;
  speakAt = now + random.Float(shortestSilence, longestSilence);
  // They take turns: with three of them, speeches 0, 1, 2 and 3 fall to the first, second, third
  // and first again.
  Stroller& speaker = strollers[speeches++ % strollers.size()];
  const std::string& saying = NextSaying(speaker);
  for (Player* listener : town.Around(*speaker.character)) {
    backend.Get<Chat>().Tell(*listener, Chat::Channel::Lobby, *speaker.character, saying);
  }
}

// Once a session, not after every battle.
void Townsfolk::Greet(Player& player) {
  if (toGreet.erase(player.character.id) == 0) return;
  greeted[player.character.id] = SessionOf(player);
  backend.Get<Chat>().Announce(player, fmt::format("Fair winds, {}!", player.character.name));
}

std::string Townsfolk::SessionOf(const Player& player) const {
  return std::string(backend.Get<Accounts>().SessionOf(player.character.accountId));
}

void Townsfolk::Answer(Player& player, const Character& character) {
  // Compares addresses, not ids, so it matches only the very object that the constructor found in
  // the world.
  const auto stroller = std::ranges::find(strollers, &character, &Stroller::character);
  if (stroller == strollers.end()) return;
  backend.Get<Chat>().Tell(player, Chat::Channel::Private, character, NextSaying(*stroller));
}

const std::string& Townsfolk::NextSaying(Stroller& stroller) {
  // Starts over after the last saying. Each stroller needs at least one: with none, the index is 0
  // and at() throws.
  return stroller.sayings.at(stroller.said++ % std::max<std::size_t>(stroller.sayings.size(), 1));
}

}  // namespace craterwind::practice
