// All that the practice backend remembers from one run to the next, in one file.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "practice/character.h"

namespace craterwind::practice {

struct Account {
  int id = 0;
  std::string email;         // in lower case; also the user name
  std::string passwordHash;  // empty for a guest, who has no password
  bool isconfirm = false;
  bool drequest = false;
  // A guest's: the digest of its machine's secret, kept from its first log-in on.
  std::string guestSecretDigest;
  CRATERWIND_KEYS(id, email, passwordHash, isconfirm, drequest, guestSecretDigest);
};

// Accounts and characters are never removed, so references to them stay good.
class SavedWorld {
 public:
  // Without a path it lives in memory. A damaged file is set aside, and so is any when `fresh`.
  SavedWorld(std::string path, bool fresh, Logger log);
  SavedWorld(const SavedWorld&) = delete;
  SavedWorld& operator=(const SavedWorld&) = delete;
  ~SavedWorld() { Save(); }

  std::deque<Account> accounts;
  std::deque<Character> characters;
  // What belongs to no one character: guilds, the market.
  FeatureData data;

  Account& AddAccount(std::string_view email);
  // These give null for none. E-mail addresses and names match in any letter case.
  Account* FindAccount(std::string_view email);
  Character* FindCharacter(std::string_view cid);
  Character* FindCharacterNamed(std::string_view name);
  std::vector<Character*> CharactersOf(const Account& account);

  // Replaces the file if anything differs from it. The backend calls it, so features need not.
  void Save();

 private:
  bool Parse(std::string_view text);
  std::string Serialise() const;

  std::string path;
  Logger log;
  std::string inFile;
};

}  // namespace craterwind::practice
