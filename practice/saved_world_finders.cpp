// How the stored world finds its accounts and characters: the indexes that it keeps of what it
// has stored, and the finders that read them together with what was reached since.
#include <algorithm>
#include <cstdint>

#include "engine/core/text.h"
#include "practice/saved_world.h"
#include "session/guild_ranks.h"

namespace craterwind::practice {
namespace {

// A piece of a name is one to three of its bytes, packed with their count so that "a" and "a\0"
// differ. A name in any script is found by its bytes: in UTF-8 no character's bytes stand inside
// another's.
constexpr std::size_t longestPiece = 3;

std::uint32_t PieceOf(std::string_view bytes) {
  std::uint32_t piece = static_cast<std::uint32_t>(bytes.size()) << 24;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    piece |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return piece;
}

// Each piece once.
std::vector<std::uint32_t> PiecesOf(std::string_view key) {
  std::vector<std::uint32_t> pieces;
  for (std::size_t at = 0; at < key.size(); ++at) {
    for (std::size_t length = 1; length <= longestPiece && at + length <= key.size(); ++length) {
      pieces.push_back(PieceOf(key.substr(at, length)));
    }
  }
  std::ranges::sort(pieces);
  pieces.erase(std::ranges::unique(pieces).begin(), pieces.end());
  return pieces;
}

bool OlderThan(const Character* one, const Character* other) { return one->id < other->id; }

// Files the character among `holders`, the oldest first, or takes it out of them.
void File(std::vector<Character*>& holders, Character& character, bool add) {
  // Characters are mostly filed as they are made, the newest last.
  if (add && (holders.empty() || OlderThan(holders.back(), &character))) {
    holders.push_back(&character);
    return;
  }
  const auto at = std::ranges::lower_bound(holders, &character, OlderThan);
  const bool filed = at != holders.end() && *at == &character;
  if (add && !filed) holders.insert(at, &character);
  if (!add && filed) holders.erase(at);
}

}  // namespace

std::string SavedWorld::KeyOf(const Account& account) { return account.email; }
std::string SavedWorld::KeyOf(const Character& character) { return LowerCase(character.name); }

template <class Entity, class Matches>
Entity* SavedWorld::Search(std::deque<Entity>& all, Reached<Entity>& reached, Entity* indexed,
                           Matches matches) {
  if (indexed != nullptr && matches(*indexed)) return Reach(indexed);
  // A key that changed since the last commit is still under its old one in the index.
  for (const auto& [entity, stored] : reached.entities) {
    if (matches(*entity)) return entity;
  }
  for (std::size_t i = reached.count; i < all.size(); ++i) {
    if (matches(all[i])) return &all[i];
  }
  return nullptr;
}

Account* SavedWorld::FindAccount(std::string_view email) {
  const std::string wanted = LowerAscii(Trim(email));
  const auto indexed = byEmail.find(wanted);
  return Search(accounts, reachedAccounts, indexed == byEmail.end() ? nullptr : indexed->second,
                [&](const Account& account) { return account.email == wanted; });
}

Character* SavedWorld::FindCharacter(std::string_view cid) {
  const std::optional<int> id = ParseInt(cid);
  if (!id) return nullptr;
  const auto indexed = byId.find(*id);
  return Search(characters, reachedCharacters, indexed == byId.end() ? nullptr : indexed->second,
                [&](const Character& character) { return character.id == *id; });
}

const Character* SavedWorld::LookAtCharacter(std::string_view cid) const {
  const std::optional<int> id = ParseInt(cid);
  if (!id) return nullptr;
  // An id never changes, so the index holds each stored one as it is now.
  if (const auto indexed = byId.find(*id); indexed != byId.end()) return indexed->second;
  for (std::size_t i = reachedCharacters.count; i < characters.size(); ++i) {
    if (characters[i].id == *id) return &characters[i];
  }
  return nullptr;
}

Character* SavedWorld::FindCharacterNamed(std::string_view name) {
  const std::string wanted = LowerCase(name);
  const auto indexed = byName.find(wanted);
  return Search(characters, reachedCharacters, indexed == byName.end() ? nullptr : indexed->second,
                [&](const Character& one) { return LowerCase(one.name) == wanted; });
}

std::vector<const Character*> SavedWorld::FindCharactersNaming(std::string_view part,
                                                               std::size_t most) const {
  const std::string wanted = LowerCase(part);
  std::vector<const Character*> found;
  if (wanted.empty()) return found;
  // A name holds the wanted text only if it holds each of its pieces, and those under the rarest
  // piece are the fewest to look at. Text as long as a piece is found under itself alone.
  static const std::vector<Character*> none;
  const std::vector<Character*>* holders = nullptr;
  for (std::size_t at = 0; at + std::min(wanted.size(), longestPiece) <= wanted.size(); ++at) {
    const auto filed = byPiece.find(PieceOf(std::string_view(wanted).substr(at, longestPiece)));
    if (filed == byPiece.end()) {
      holders = &none;
      break;
    }
    if (holders == nullptr || filed->second.size() < holders->size()) holders = &filed->second;
  }
  return Filed(
      *holders,
      [&](const Character& one) { return LowerCase(one.name).find(wanted) != std::string::npos; },
      most);
}

std::vector<const Character*> SavedWorld::FindMembersOf(std::string_view gid) const {
  static const std::vector<Character*> none;
  if (!session::guild::IsGuild(gid)) return {};
  const auto filed = byGuild.find(std::string(gid));
  return Filed(
      filed != byGuild.end() ? filed->second : none,
      [&](const Character& one) { return one.guildId == gid; }, characters.size());
}

std::vector<const Character*> SavedWorld::Best(std::optional<std::size_t> ranking,
                                               std::size_t most) const {
  const Score score = ranking ? rankings.at(*ranking).score : nullptr;
  // The indexes hold the characters as last stored: those reached since, whose deeds or level may
  // have changed, and the new ones are placed as they are now.
  const std::vector<const Character*> unstored = Unstored();
  std::vector<Place> places;
  for (const Character* one : unstored) {
    places.push_back({score != nullptr ? score(*one) : 0, one->level, one->id, one});
  }
  // Of the rest, which stand as stored, the first `most` in their order.
  std::size_t taken = 0;
  const auto take = [&](const Place& place) {
    if (std::ranges::binary_search(unstored, place.character, OlderThan)) return;
    places.push_back(place);
    ++taken;
  };
  if (score == nullptr) {
    for (auto at = byLevel.begin(); at != byLevel.end() && taken < most; ++at) take(*at);
  } else {
    // Those above 0, then those of 0 by level, then those below.
    const std::set<Place>& placed = rankings[*ranking].placed;
    auto at = placed.begin();
    for (; at != placed.end() && at->score > 0 && taken < most; ++at) take(*at);
    for (auto level = byLevel.begin(); level != byLevel.end() && taken < most; ++level) {
      if (score(*level->character) == 0) take(*level);
    }
    for (; at != placed.end() && taken < most; ++at) take(*at);
  }
  std::sort(places.begin(), places.end());
  std::vector<const Character*> best;
  for (std::size_t at = 0; at < places.size() && at < most; ++at) {
    best.push_back(places[at].character);
  }
  return best;
}

std::vector<const Character*> SavedWorld::Unstored() const {
  std::vector<const Character*> unstored;
  for (const auto& [character, stored] : reachedCharacters.entities) unstored.push_back(character);
  for (std::size_t i = reachedCharacters.count; i < characters.size(); ++i) {
    unstored.push_back(&characters[i]);
  }
  std::ranges::sort(unstored, OlderThan);
  return unstored;
}

template <class Wanted>
std::vector<const Character*> SavedWorld::Filed(const std::vector<Character*>& filed, Wanted wanted,
                                                std::size_t most) const {
  // An index holds the characters as last stored: those reached since, renamed or gone to another
  // guild perhaps, and the new ones are looked at as they are now.
  const std::vector<const Character*> unstored = Unstored();
  std::vector<const Character*> found;
  auto stored = filed.begin();
  auto reached = unstored.begin();
  while (found.size() < most && (stored != filed.end() || reached != unstored.end())) {
    const Character* next = nullptr;
    if (reached == unstored.end() || (stored != filed.end() && OlderThan(*stored, *reached))) {
      next = *stored++;
    } else {
      next = *reached++;
      // One reached since it was stored may be filed too.
      if (stored != filed.end() && *stored == next) ++stored;
    }
    if (wanted(*next)) found.push_back(next);
  }
  return found;
}

std::vector<Character*> SavedWorld::CharactersOf(const Account& account) {
  std::vector<Character*> owned;
  if (const auto indexed = byAccount.find(account.id); indexed != byAccount.end()) {
    for (Character* character : indexed->second) {
      if (character->accountId == account.id) owned.push_back(Reach(character));
    }
  }
  for (std::size_t i = reachedCharacters.count; i < characters.size(); ++i) {
    if (characters[i].accountId == account.id) owned.push_back(&characters[i]);
  }
  return owned;
}

void SavedWorld::Index(Account& account) { byEmail.emplace(KeyOf(account), &account); }

void SavedWorld::Index(Character& character) {
  byId.emplace(character.id, &character);
  std::string key = KeyOf(character);
  IndexPieces(character, key, true);
  byName.emplace(std::move(key), &character);
  byAccount[character.accountId].push_back(&character);
  IndexGuild(character, character.guildId, true);
  IndexStanding(character, StandingOf(character), true);
}

std::vector<int> SavedWorld::StandingOf(const Account& /*account*/) const { return {}; }

std::vector<int> SavedWorld::StandingOf(const Character& character) const {
  std::vector<int> standing{character.level};
  for (const Ranking& ranking : rankings) standing.push_back(ranking.score(character));
  return standing;
}

void SavedWorld::IndexStanding(Character& character, const std::vector<int>& standing, bool add) {
  const auto file = [&](std::set<Place>& places, int score) {
    const Place place{score, standing[0], character.id, &character};
    add ? void(places.insert(place)) : void(places.erase(place));
  };
  file(byLevel, 0);
  for (std::size_t i = 0; i < rankings.size(); ++i) {
    if (standing[i + 1] != 0) file(rankings[i].placed, standing[i + 1]);
  }
}

void SavedWorld::IndexPieces(Character& character, const std::string& key, bool add) {
  for (const std::uint32_t piece : PiecesOf(key)) File(byPiece[piece], character, add);
}

void SavedWorld::IndexGuild(Character& character, const std::string& gid, bool add) {
  if (!session::guild::IsGuild(gid)) return;
  const auto filed = add ? byGuild.try_emplace(gid).first : byGuild.find(gid);
  if (filed == byGuild.end()) return;
  File(filed->second, character, add);
  if (filed->second.empty()) byGuild.erase(filed);
}

}  // namespace craterwind::practice
