// All that the practice backend remembers from one run to the next, kept in a database.
//
// The whole world is in memory, and features change it in place. After each request the backend
// commits: what that request reached is compared with what was stored, and only what differs is
// written, in one transaction. A request reaches the characters of the players online, and every
// account, character and shared section that it gets through the calls below.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "practice/character.h"

namespace craterwind::practice {

class WorldDatabase;

// A code that went out by mail, kept as its digest, and how often a wrong one has been tried
// against it. Empty when none waits.
struct MailedCode {
  std::string digest;
  int wrongTries = 0;
  CRATERWIND_KEYS(digest, wrongTries);
};

struct Account {
  int id = 0;
  std::string email;         // in lower case; also the user name
  std::string passwordHash;  // empty for a guest, who has no password
  bool isconfirm = false;
  bool drequest = false;
  // A guest's: the digest of its machine's secret, kept from its first log-in on.
  std::string guestSecretDigest;
  // The codes mailed to it that wait to be typed, and the digest of the last reset code spent,
  // which knows a reset sent again. They outlast a restart, as the mail that told them does.
  MailedCode recoveryCode, verificationCode;
  std::string spentRecoveryCode;
  CRATERWIND_KEYS(id, email, passwordHash, isconfirm, drequest, guestSecretDigest, recoveryCode,
                  verificationCode, spentRecoveryCode);
};

// Accounts and characters are never removed, so references to them stay good; only one that a
// refused request added goes again.
class SavedWorld {
 public:
  // The database lies at `path` with the extension ".db", and a world of the older kind, at
  // ".jsonl", is taken into it once. Without a path it lives in memory. A damaged database is set
  // aside, and so is any when `fresh`.
  SavedWorld(const std::string& path, bool fresh, Logger log);
  SavedWorld(const SavedWorld&) = delete;
  SavedWorld& operator=(const SavedWorld&) = delete;
  ~SavedWorld();

  std::deque<Account> accounts;
  std::deque<Character> characters;
  // What belongs to no one character: guilds, the market.
  FeatureData data;

  Account& AddAccount(std::string_view email);
  // These give null for none. E-mail addresses and names match in any letter case.
  Account* FindAccount(std::string_view email);
  Character* FindCharacter(std::string_view cid);
  // As it is now, without reaching it, so that the commit does not compare it: for reading alone.
  const Character* LookAtCharacter(std::string_view cid) const;
  Character* FindCharacterNamed(std::string_view name);
  // Those whose names hold `part`, in any letter case, the oldest first: at most `most`.
  std::vector<const Character*> FindCharactersNaming(std::string_view part, std::size_t most) const;
  // Those whose guildId is `gid`, the oldest first; none for the guildless.
  std::vector<const Character*> FindMembersOf(std::string_view gid) const;
  std::vector<Character*> CharactersOf(const Account& account);

  // A ranking of the characters by a score of what they hold, the highest first; ties go to the
  // higher level, then to the older. The score reads the character alone, as a commit stores it.
  using Score = int (*)(const Character&);
  // Files every character under a ranking by that score: its number, for Best.
  std::size_t AddRanking(Score score);
  // The first `most` of that ranking as they are now, or by level alone, ties to the older.
  std::vector<const Character*> Best(std::optional<std::size_t> ranking, std::size_t most) const;

  // Compared at every commit while watched: the characters of those who are playing.
  void Watch(Character& character);
  void Unwatch(const Character& character);

  // Writes what changed since the last commit, as one transaction. False when the disk refuses
  // it; the changes are still in memory then, for Undo, or for the next commit to write with its
  // own. The backend calls both, so features need not.
  bool Commit();
  // Puts back what the failed commit held, and removes what it added.
  void Undo();
  // Puts back, without writing, what changed since the last commit, and removes what was added:
  // for a request that failed part-way.
  void Discard();
  // Added since the last commit.
  bool IsNew(const Character& character) const;

  // When set, each commit also compares the whole world with what is stored, and names here
  // what changed unseen; that is saved too. For tests.
  std::function<void(const std::string& what)> untold;

 private:
  // As it was last stored, the key under which an index finds it, a character's guild, under
  // which its members are filed, and its level and scores, by which the rankings place it.
  struct Stored {
    std::string text;
    std::string key;
    std::string guild;
    std::vector<int> standing;
  };
  // Those reached since the last commit, and the watched.
  template <class Entity>
  struct Reached {
    std::unordered_map<Entity*, Stored> entities;
    // Below these all are in the database; the rest are new.
    std::size_t count = 0;
    int lastId = 0;
  };
  template <class Entity>
  using Change = std::pair<Entity*, std::string>;

  void Open(const std::string& file, const std::string& oldWorld);
  void Load();
  void Forget();
  void MarkStored();
  template <class Entity>
  Reached<Entity>& ReachedOf() {
    if constexpr (std::is_same_v<Entity, Account>) {
      return reachedAccounts;
    } else {
      return reachedCharacters;
    }
  }
  template <class Entity, class Matches>
  Entity* Search(std::deque<Entity>& all, Reached<Entity>& reached, Entity* indexed,
                 Matches matches);
  template <class Entity>
  Entity* Reach(Entity* entity);
  // The key of each in its index: an account's email, a character's name in lower case.
  static std::string KeyOf(const Account& account);
  static std::string KeyOf(const Character& character);
  void Index(Account& account);
  void Index(Character& character);
  // Files the character under each piece of `key`, or takes it out of them.
  void IndexPieces(Character& character, const std::string& key, bool add);
  // Files the character among the members of that guild, or takes it out of them.
  void IndexGuild(Character& character, const std::string& gid, bool add);
  // A character's level, then its score in each ranking.
  std::vector<int> StandingOf(const Account& account) const;
  std::vector<int> StandingOf(const Character& character) const;
  // Files the character in the rankings as of that standing, or takes it out of them.
  void IndexStanding(Character& character, const std::vector<int>& standing, bool add);
  // Those reached since the last commit and the new, the oldest first.
  std::vector<const Character*> Unstored() const;
  // Those of `filed`, which an index holds as last stored, and those reached since or new, as they
  // are now, that `wanted` takes, the oldest first: at most `most`.
  template <class Wanted>
  std::vector<const Character*> Filed(const std::vector<Character*>& filed, Wanted wanted,
                                      std::size_t most) const;
  template <class Entity, class Key>
  static void Reindex(std::unordered_map<Key, Entity*>& index, Entity& entity, const Key& old,
                      const Key& now);
  template <class Entity>
  void Gather(std::deque<Entity>& all, std::vector<Change<Entity>>& changes);
  // Into the unsaved changes: what changed since the last commit.
  void GatherAll();
  template <class Entity>
  void Settle(std::vector<Change<Entity>>& changes);
  void Audit();

  std::unique_ptr<WorldDatabase> database;
  Logger log;
  bool failing = false;
  int sinceAudit = 0;

  Reached<Account> reachedAccounts;
  Reached<Character> reachedCharacters;
  std::unordered_map<const Character*, int> watched;
  std::map<std::string, std::string, std::less<>> storedSections;
  // What the last commit would have written, until it succeeds.
  std::vector<Change<Account>> unsavedAccounts;
  std::vector<Change<Character>> unsavedCharacters;
  std::vector<std::pair<std::string, std::string>> unsavedSections;

  std::unordered_map<std::string, Account*> byEmail;
  std::unordered_map<int, Character*> byId;
  std::unordered_map<std::string, Character*> byName;
  std::unordered_map<int, std::vector<Character*>> byAccount;
  // Under each piece of one to three bytes of a name as stored, in lower case, those whose names
  // hold it, the oldest first: so that a search for part of a name looks at no other names than
  // those that hold each of its pieces, rather than at all.
  std::unordered_map<std::uint32_t, std::vector<Character*>> byPiece;
  // The members of each guild as stored, the oldest first; the guildless are under none.
  std::unordered_map<std::string, std::vector<Character*>> byGuild;
  // A character's place in a ranking: those of a higher score, then those of a higher level, then
  // the older go first.
  struct Place {
    int score = 0;
    int level = 0;
    int id = 0;
    const Character* character = nullptr;
    bool operator<(const Place& other) const {
      return std::tuple(other.score, other.level, id) < std::tuple(score, level, other.id);
    }
  };
  // All as stored, by level. Under each ranking only those of a score other than 0 are filed:
  // those of 0, most in a world, rank among themselves by level, as they stand here.
  std::set<Place> byLevel;
  struct Ranking {
    Score score;
    std::set<Place> placed;
  };
  std::vector<Ranking> rankings;
};

}  // namespace craterwind::practice
