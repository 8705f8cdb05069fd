// The world's database: one SQLite file, written one transaction at a time. It knows rows of JSON
// text, not what they mean; saved_world.h does.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace craterwind::practice {

// What SQLite said. `Damaged()` when the file is no database, or a broken one.
class StoreError : public std::runtime_error {
 public:
  StoreError(int code, const std::string& what) : std::runtime_error(what), code(code) {}
  bool Damaged() const;
  const int code;
};

// One row of a table: an account or a character under its id, or a shared section under its name.
struct StoredRow {
  int id = 0;
  std::string name;
  std::string record;
};

struct WorldChanges {
  std::vector<StoredRow> accounts;
  std::vector<StoredRow> characters;
  std::vector<StoredRow> sections;
  bool Empty() const { return accounts.empty() && characters.empty() && sections.empty(); }
};

class WorldDatabase {
 public:
  // An empty path keeps it in memory. Throws a StoreError when the file cannot be opened or is no
  // database of this kind.
  explicit WorldDatabase(const std::string& path);
  WorldDatabase(const WorldDatabase&) = delete;
  WorldDatabase& operator=(const WorldDatabase&) = delete;
  ~WorldDatabase();

  // Whether it has only just been made, so that nothing is in it yet.
  bool New() const { return made; }

  using Visit = std::function<void(const StoredRow& row)>;
  // In the order of their ids, and sections by name.
  void ReadAccounts(const Visit& visit);
  void ReadCharacters(const Visit& visit);
  void ReadSections(const Visit& visit);

  // All or nothing: throws a StoreError, with nothing written, when the disk refuses it.
  void Write(const WorldChanges& changes);

 private:
  struct Connection;
  struct Statement;
  void Read(Statement& statement, const Visit& visit);
  std::unique_ptr<Connection> connection;
  bool made = false;
};

}  // namespace craterwind::practice
