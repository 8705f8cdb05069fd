#include "practice/saved_world.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/text.h"
#include "practice/world_database.h"

namespace craterwind::practice {
namespace {

namespace fs = std::filesystem;

constexpr int corrupt = 11;  // what SQLite calls a damaged file
constexpr int refused = 1;   // and any other error

std::string Serialise(const Account& account) { return net::Json(account).Dump(); }

std::string Serialise(const Character& character) {
  return net::Json(character).Set("data", character.data.ToJson()).Dump();
}

std::string GuildOf(const Account& /*account*/) { return {}; }
std::string GuildOf(const Character& character) { return character.guildId; }

net::Json ParseRecord(std::string_view text, std::string_view what) {
  // A record may be larger than any message: the market, or the mail, of a large world.
  std::optional<net::Json> json = net::Json::ParseStored(text);
  if (!json || !json->IsObject()) throw StoreError(corrupt, fmt::format("{} is unreadable", what));
  return std::move(*json);
}

void Restore(Account& account, const std::string& text) {
  const net::Json json = ParseRecord(text, "an account");
  net::Fill(account, &json);
}

void Restore(Character& character, const std::string& text) {
  const net::Json json = ParseRecord(text, "a character");
  net::Fill(character, &json);
  const net::Json* data = json.Find("data");
  character.data.Restore(data != nullptr ? *data : net::Json::Object());
}

// A record is written under its own id, so one under another row's (or with no number for an id)
// was changed by hand: taken in, it would be written again beside the row it came from.
template <class Entity>
void KeyedAs(const Entity& entity, const StoredRow& row, std::string_view what) {
  if (entity.id != row.id) {
    throw StoreError(corrupt,
                     fmt::format("{} {} is stored with the id {}", what, row.id, entity.id));
  }
}

// The first value of `stored` that reading it into a record left out, as `read` has the record,
// with where it is: a key that the record has, holding what its field cannot take. A value that
// reads as it stands, such as a number in quotes, is taken; a key that the record lacks, or misses,
// is no loss.
struct Lost {
  std::string where;
  std::string value;
};

std::optional<Lost> Unread(const net::Json& stored, const net::Json& read,
                           const std::string& where = {}) {
  const auto lost = [&] { return std::optional(Lost{where, stored.Dump()}); };
  if (stored.IsNull()) return std::nullopt;
  if (read.IsObject()) {
    if (!stored.IsObject()) return lost();
    for (std::size_t i = 0; i < stored.Keys().size(); ++i) {
      const std::string& key = stored.Keys()[i];
      const net::Json* field = read.Find(key);
      if (field == nullptr) continue;
      if (auto found = Unread(stored.Items()[i], *field, where.empty() ? key : where + "." + key)) {
        return found;
      }
    }
    return std::nullopt;
  }
  if (read.IsArray()) {
    if (!stored.IsArray() || stored.Items().size() != read.Items().size()) return lost();
    for (std::size_t i = 0; i < read.Items().size(); ++i) {
      if (auto found = Unread(stored.Items()[i], read.Items()[i], fmt::format("{}.{}", where, i))) {
        return found;
      }
    }
    return std::nullopt;
  }
  if (stored.IsObject() || stored.IsArray()) return lost();
  if (stored.AsText() == read.AsText()) return std::nullopt;
  const std::optional<float> was = stored.AsFloat();
  const std::optional<float> is = read.AsFloat();
  return was && is && *was == *is ? std::nullopt : lost();
}

// Read as its default, such a value would be written back so with the record's next change: the
// world is refused instead, unwritten, as one of a later version is.
template <class Entity>
void ReadWhole(const Entity& entity, const net::Json& stored, std::string_view what) {
  if (const std::optional<Lost> lost = Unread(stored, net::Json(entity))) {
    throw StoreError(refused, fmt::format("{} {}: its \"{}\" holds {}, which this build cannot "
                                          "read; mend it, and start again",
                                          what, entity.id, lost->where, lost->value));
  }
}

// The sections of a character's data, or of the world's, are read only when a feature gets them,
// and written back so: one whose value reads as its default refuses the world as a record does.
void SectionsWhole(const net::Json& data, std::string_view what, std::string_view prefix) {
  for (std::size_t i = 0; i < data.Keys().size(); ++i) {
    const std::string& name = data.Keys()[i];
    const auto kind = FeatureData::Kinds().find(name);
    if (kind == FeatureData::Kinds().end()) continue;
    const net::Json& stored = data.Items()[i];
    if (const std::optional<Lost> lost =
            Unread(stored, kind->second(stored), std::string(prefix) + name)) {
      throw StoreError(refused, fmt::format("{}: its \"{}\" holds {}, which this build cannot "
                                            "read; mend it, and start again",
                                            what, lost->where, lost->value));
    }
  }
}

FeatureData DataIn(const net::Json& json) {
  const net::Json* data = json.Find("data");
  return data != nullptr && data->IsObject() ? FeatureData(*data) : FeatureData();
}

// A world set aside still holds its password hashes, so only its owner may read it, whatever mode
// it came with.
std::string SetAsideClosed(const std::string& path, std::string_view why = "damaged") {
  const std::string aside = SetAside(path, why);
  std::error_code error;
  fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write, error);
  return aside;
}

// The log goes with its database; SQLite would otherwise replay it into the next one.
std::string SetAsideDatabase(const std::string& path) {
  const std::string aside = SetAsideClosed(path);
  std::error_code error;
  fs::rename(path + "-wal", aside + "-wal", error);
  fs::permissions(aside + "-wal", fs::perms::owner_read | fs::perms::owner_write, error);
  fs::remove(path + "-shm", error);
  return aside;
}

// The first line held the accounts and the shared data, and each further line one character.
bool ParseOldWorld(std::string_view text, SavedWorld& world) {
  const std::vector<std::string_view> lines = Split(text, "\n");
  const std::optional<net::Json> head =
      lines.empty() ? std::nullopt : net::Json::ParseStored(lines[0]);
  if (!head || !head->Has("accounts")) return false;
  // What is taken in is written as it was read, so a value that this build cannot read refuses the
  // world here as it does in the new file, before its file is set aside as taken in.
  for (const net::Json& account : head->At("accounts").Items()) {
    net::Fill(world.accounts.emplace_back(), &account);
    ReadWhole(world.accounts.back(), account, "account");
  }
  world.data = DataIn(*head);
  if (const net::Json* data = head->Find("data"); data != nullptr && data->IsObject()) {
    SectionsWhole(*data, "the world", "");
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::optional<net::Json> json = net::Json::ParseStored(lines[i]);
    if (!json || !json->Has("id")) return false;
    Character& character = world.characters.emplace_back();
    net::Fill(character, &*json);
    character.data = DataIn(*json);
    ReadWhole(character, *json, "character");
    if (const net::Json* data = json->Find("data"); data != nullptr && data->IsObject()) {
      SectionsWhole(*data, fmt::format("character {}", character.id), "data.");
    }
  }
  // New ids follow the last one, so out of their order a newcomer would be given the id of one
  // taken in, and written over its row. Two under one id would be written to one row.
  std::ranges::stable_sort(world.accounts, {}, &Account::id);
  std::ranges::stable_sort(world.characters, {}, &Character::id);
  return std::ranges::adjacent_find(world.accounts, {}, &Account::id) == world.accounts.end() &&
         std::ranges::adjacent_find(world.characters, {}, &Character::id) == world.characters.end();
}

}  // namespace

SavedWorld::SavedWorld(const std::string& path, bool fresh, Logger logger)
    : log(std::move(logger)) {
  if (path.empty()) {
    database = std::make_unique<WorldDatabase>("");
    return;
  }
  const std::string file = fs::path(path).replace_extension(".db");
  const std::string oldWorld = fs::path(path).replace_extension(".jsonl");
  std::error_code error;  // a folder that cannot be made fails the opening
  fs::create_directories(fs::path(file).parent_path(), error);
  RemoveDrafts(oldWorld);
  for (const std::string& last : {file, oldWorld}) {
    if (fresh && fs::exists(last, error)) {
      log.Warn("Starting a new world; the last one is now {}", SetAsideDatabase(last));
    }
  }
  try {
    Open(file, oldWorld);
  } catch (const StoreError& failure) {
    if (!failure.Damaged()) throw;
    database.reset();
    Forget();
    log.Warn("Starting a new world; the damaged one is now {} ({})", SetAsideDatabase(file),
             failure.what());
    database = std::make_unique<WorldDatabase>(file);
  }
}

SavedWorld::~SavedWorld() { Commit(); }

void SavedWorld::Open(const std::string& file, const std::string& oldWorld) {
  database = std::make_unique<WorldDatabase>(file);
  std::error_code error;
  if (!fs::exists(oldWorld, error)) return Load();
  // Taken in before, by a run that stopped before it could set the file aside.
  if (!database->New()) {
    Load();
    SetAsideClosed(oldWorld, "imported");
    return;
  }
  const std::optional<std::string> text = ReadFile(oldWorld);
  if (!text || !ParseOldWorld(*text, *this)) {
    Forget();
    log.Warn("Starting a new world; the damaged one is now {}", SetAsideClosed(oldWorld));
    return;
  }
  // In one transaction with the tables, so that a cut leaves a database that is still new.
  WorldChanges all;
  for (const Account& account : accounts)
    all.accounts.push_back({account.id, {}, Serialise(account)});
  for (const Character& character : characters) {
    all.characters.push_back({character.id, {}, Serialise(character)});
  }
  const net::Json shared = data.ToJson();
  for (std::size_t i = 0; i < shared.Keys().size(); ++i) {
    all.sections.push_back({0, shared.Keys()[i], shared.Items()[i].Dump()});
    storedSections[shared.Keys()[i]] = all.sections.back().record;
  }
  database->Write(all);
  for (Account& account : accounts) Index(account);
  for (Character& character : characters) Index(character);
  MarkStored();
  log.Info("The world is now kept in {}; the old file is {}", file,
           SetAsideClosed(oldWorld, "imported"));
}

// A read that failed part-way has indexed some of what it read, which points into what goes now.
void SavedWorld::Forget() {
  accounts.clear();
  characters.clear();
  data = {};
  storedSections.clear();
  byEmail.clear();
  byId.clear();
  byName.clear();
  byAccount.clear();
  byPiece.clear();
  byGuild.clear();
  byLevel.clear();
  for (Ranking& ranking : rankings) ranking.placed.clear();
  MarkStored();
}

void SavedWorld::Load() {
  database->ReadAccounts([this](const StoredRow& row) {
    const net::Json json = ParseRecord(row.record, fmt::format("account {}", row.id));
    net::Fill(accounts.emplace_back(), &json);
    KeyedAs(accounts.back(), row, "account");
    ReadWhole(accounts.back(), json, "account");
    Index(accounts.back());
  });
  database->ReadCharacters([this](const StoredRow& row) {
    const net::Json json = ParseRecord(row.record, fmt::format("character {}", row.id));
    Character& character = characters.emplace_back();
    net::Fill(character, &json);
    character.data = DataIn(json);
    KeyedAs(character, row, "character");
    ReadWhole(character, json, "character");
    // Data that is no object holds no section, and is read as none.
    if (const net::Json* data = json.Find("data"); data != nullptr && data->IsObject()) {
      SectionsWhole(*data, fmt::format("character {}", character.id), "data.");
    }
    Index(character);
  });
  net::Json shared = net::Json::Object();
  database->ReadSections([&](const StoredRow& row) {
    shared.Set(row.name, ParseRecord(row.record, fmt::format("the section {}", row.name)));
    SectionsWhole(net::Json::Object({{row.name, shared.At(row.name)}}), "the world", "");
    storedSections[row.name] = row.record;
  });
  data = FeatureData(std::move(shared));
  MarkStored();
}

void SavedWorld::MarkStored() {
  reachedAccounts.count = accounts.size();
  reachedAccounts.lastId = accounts.empty() ? 0 : accounts.back().id;
  reachedCharacters.count = characters.size();
  reachedCharacters.lastId = characters.empty() ? 0 : characters.back().id;
}

Account& SavedWorld::AddAccount(std::string_view email) {
  const int id = accounts.empty() ? 1 : accounts.back().id + 1;
  return accounts.emplace_back(Account{.id = id, .email = LowerAscii(Trim(email))});
}

void SavedWorld::Watch(Character& character) {
  ++watched[&character];
  Reach(&character);
}

void SavedWorld::Unwatch(const Character& character) {
  const auto found = watched.find(&character);
  if (found != watched.end() && --found->second <= 0) watched.erase(found);
}

bool SavedWorld::IsNew(const Character& character) const {
  return character.id > reachedCharacters.lastId;
}

template <class Entity>
Entity* SavedWorld::Reach(Entity* entity) {
  Reached<Entity>& reached = ReachedOf<Entity>();
  if (entity->id > reached.lastId || reached.entities.contains(entity)) return entity;
  reached.entities.emplace(
      entity, Stored{Serialise(*entity), KeyOf(*entity), GuildOf(*entity), StandingOf(*entity)});
  return entity;
}

// The finders reach what they find.
template Account* SavedWorld::Reach(Account* entity);
template Character* SavedWorld::Reach(Character* entity);

std::size_t SavedWorld::AddRanking(Score score) {
  Ranking& ranking = rankings.emplace_back(Ranking{.score = score, .placed = {}});
  for (std::size_t i = 0; i < reachedCharacters.count; ++i) {
    Character& character = characters[i];
    // One reached since the last commit is filed as it was stored.
    int scored = 0;
    int level = character.level;
    if (const auto reached = reachedCharacters.entities.find(&character);
        reached != reachedCharacters.entities.end()) {
      Character stored;
      Restore(stored, reached->second.text);
      scored = score(stored);
      level = stored.level;
      reached->second.standing.push_back(scored);
    } else {
      scored = score(character);
    }
    if (scored != 0) ranking.placed.insert({scored, level, character.id, &character});
  }
  return rankings.size() - 1;
}

template <class Entity, class Key>
void SavedWorld::Reindex(std::unordered_map<Key, Entity*>& index, Entity& entity, const Key& old,
                         const Key& now) {
  if (old == now) return;
  if (const auto found = index.find(old); found != index.end() && found->second == &entity) {
    index.erase(found);
  }
  index.emplace(now, &entity);
}

// What changed of those reached, and all that is new.
template <class Entity>
void SavedWorld::Gather(std::deque<Entity>& all, std::vector<Change<Entity>>& changes) {
  Reached<Entity>& reached = ReachedOf<Entity>();
  for (auto& [entity, stored] : reached.entities) {
    std::string text = Serialise(*entity);
    if (text != stored.text) changes.push_back({entity, std::move(text)});
  }
  for (std::size_t i = reached.count; i < all.size(); ++i) {
    changes.push_back({&all[i], Serialise(all[i])});
  }
}

template <class Entity>
void SavedWorld::Settle(std::vector<Change<Entity>>& changes) {
  constexpr bool isCharacter = std::is_same_v<Entity, Character>;
  Reached<Entity>& reached = ReachedOf<Entity>();
  for (auto& [entity, text] : changes) {
    std::string key = KeyOf(*entity);
    std::string guild = GuildOf(*entity);
    std::vector<int> standing = StandingOf(*entity);
    const auto found = reached.entities.find(entity);
    if (entity->id > reached.lastId) {
      Index(*entity);
    } else if (found != reached.entities.end()) {
      if constexpr (isCharacter) {
        Reindex(byName, *entity, found->second.key, key);
        if (found->second.key != key) {
          IndexPieces(*entity, found->second.key, false);
          IndexPieces(*entity, key, true);
        }
        if (found->second.guild != guild) {
          IndexGuild(*entity, found->second.guild, false);
          IndexGuild(*entity, guild, true);
        }
        if (found->second.standing != standing) {
          IndexStanding(*entity, found->second.standing, false);
          IndexStanding(*entity, standing, true);
        }
      } else {
        Reindex(byEmail, *entity, found->second.key, key);
      }
    }
    if (found != reached.entities.end()) {
      found->second = {std::move(text), std::move(key), std::move(guild), std::move(standing)};
    } else if constexpr (isCharacter) {
      if (watched.contains(entity)) {
        reached.entities.emplace(
            entity, Stored{std::move(text), std::move(key), std::move(guild), std::move(standing)});
      }
    }
  }
  changes.clear();
  std::erase_if(reached.entities, [&](const auto& entry) {
    if constexpr (isCharacter) return !watched.contains(entry.first);
    return true;
  });
}

void SavedWorld::GatherAll() {
  // A commit that failed and was not undone is tried again whole: its sections are no longer got.
  for (const auto& [name, text] : unsavedSections) data.GetAgain(name);
  unsavedAccounts.clear();
  unsavedCharacters.clear();
  unsavedSections.clear();
  Gather(accounts, unsavedAccounts);
  Gather(characters, unsavedCharacters);
  for (auto& [name, json] : data.TakeGot()) {
    std::string text = json.Dump();
    const auto stored = storedSections.find(name);
    if (stored == storedSections.end() || stored->second != text) {
      unsavedSections.emplace_back(std::string(name), std::move(text));
    }
  }
}

bool SavedWorld::Commit() {
  GatherAll();

  WorldChanges changes;
  for (const auto& [account, text] : unsavedAccounts)
    changes.accounts.push_back({account->id, {}, text});
  for (const auto& [character, text] : unsavedCharacters) {
    changes.characters.push_back({character->id, {}, text});
  }
  for (const auto& [name, text] : unsavedSections) changes.sections.push_back({0, name, text});
  if (!changes.Empty()) {
    try {
      database->Write(changes);
    } catch (const StoreError& failure) {
      if (!std::exchange(failing, true)) {
        log.Error("The world cannot be saved, so what changes it is refused: {}", failure.what());
      }
      return false;
    }
    if (std::exchange(failing, false)) log.Info("The world can be saved again");
  }

  Settle(unsavedAccounts);
  Settle(unsavedCharacters);
  for (auto& [name, text] : unsavedSections) storedSections[name] = std::move(text);
  unsavedSections.clear();
  MarkStored();
  // Each commit that writes, and now and then one that does not, for what a timer changed.
  constexpr int auditEvery = 8;
  if (untold && (!changes.Empty() || ++sinceAudit % auditEvery == 0)) {
    try {
      Audit();
    } catch (const StoreError& failure) {
      untold(failure.what());
    }
  }
  return true;
}

void SavedWorld::Undo() {
  for (const auto& [account, text] : unsavedAccounts) {
    const auto found = reachedAccounts.entities.find(account);
    if (found != reachedAccounts.entities.end()) Restore(*account, found->second.text);
  }
  for (const auto& [character, text] : unsavedCharacters) {
    const auto found = reachedCharacters.entities.find(character);
    if (found != reachedCharacters.entities.end()) Restore(*character, found->second.text);
  }
  for (const auto& [name, text] : unsavedSections) {
    const auto stored = storedSections.find(name);
    if (stored == storedSections.end()) {
      data.Restore(name, nullptr);
    } else {
      const net::Json json = ParseRecord(stored->second, name);
      data.Restore(name, &json);
    }
  }
  while (accounts.size() > reachedAccounts.count) accounts.pop_back();
  while (characters.size() > reachedCharacters.count) {
    watched.erase(&characters.back());
    characters.pop_back();
  }
  unsavedAccounts.clear();
  unsavedCharacters.clear();
  unsavedSections.clear();
  reachedAccounts.entities.clear();
  std::erase_if(reachedCharacters.entities,
                [this](const auto& entry) { return !watched.contains(entry.first); });
}

void SavedWorld::Discard() {
  GatherAll();
  Undo();
}

void SavedWorld::Audit() {
  WorldChanges missed;
  const auto compare = [&](auto& all, auto read, std::vector<StoredRow>& fixes, const char* kind) {
    std::unordered_map<int, std::string> rows;
    (database.get()->*read)([&](const StoredRow& row) { rows.emplace(row.id, row.record); });
    for (auto& entity : all) {
      std::string text = Serialise(entity);
      const auto row = rows.find(entity.id);
      if (row != rows.end() && row->second == text) continue;
      untold(fmt::format("the {} {} changed, but no request reached it", kind, entity.id));
      fixes.push_back({entity.id, {}, std::move(text)});
    }
    if (rows.size() > all.size()) untold(fmt::format("stored {}s are missing", kind));
  };
  compare(accounts, &WorldDatabase::ReadAccounts, missed.accounts, "account");
  compare(characters, &WorldDatabase::ReadCharacters, missed.characters, "character");
  const net::Json shared = data.ToJson();
  for (std::size_t i = 0; i < shared.Keys().size(); ++i) {
    const std::string& name = shared.Keys()[i];
    std::string text = shared.Items()[i].Dump();
    const auto stored = storedSections.find(name);
    if (stored != storedSections.end() && stored->second == text) continue;
    untold(fmt::format("the shared section \"{}\" changed, but no request got it", name));
    storedSections[name] = text;
    missed.sections.push_back({0, name, std::move(text)});
  }
  // So that nothing is lost, and each is named once.
  database->Write(missed);
  for (const StoredRow& row : missed.characters) {
    for (auto& [character, stored] : reachedCharacters.entities) {
      if (character->id == row.id) stored.text = row.record;
    }
  }
}

}  // namespace craterwind::practice
