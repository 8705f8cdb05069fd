#include "practice/world_database.h"

#include <csignal>

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace craterwind::practice {
namespace {

// Raised with each change of the tables below; a later one is refused rather than misread.
constexpr int schemaVersion = 1;

// A table only mirrors its record, so each keeps the record whole as JSON: the in-memory world is
// what is searched, and a row is read only at the start.
constexpr const char* schema = R"(
  CREATE TABLE accounts (id INTEGER PRIMARY KEY, record TEXT NOT NULL);
  CREATE TABLE characters (id INTEGER PRIMARY KEY, record TEXT NOT NULL);
  CREATE TABLE shared (name TEXT PRIMARY KEY, record TEXT NOT NULL);
  PRAGMA user_version = 1;
)";

}  // namespace

bool StoreError::Damaged() const {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

struct WorldDatabase::Connection {
  ~Connection() { sqlite3_close(handle); }

  [[noreturn]] void Throw(int code, std::string_view doing) const {
    throw StoreError(code, fmt::format("{}: {}", doing, sqlite3_errmsg(handle)));
  }
  void Run(const char* sql) const {
    const int code = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) Throw(code, sql);
  }

  sqlite3* handle = nullptr;
};

struct WorldDatabase::Statement {
  Statement(const Connection& connection, const char* sql) : connection(connection) {
    const int code = sqlite3_prepare_v2(connection.handle, sql, -1, &handle, nullptr);
    if (code != SQLITE_OK) connection.Throw(code, sql);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(handle); }

  // True while it gives a row.
  bool Step() const {
    const int code = sqlite3_step(handle);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) connection.Throw(code, sqlite3_sql(handle));
    return false;
  }
  void Write(const StoredRow& row, bool byName) const {
    sqlite3_reset(handle);
    if (byName) {
      sqlite3_bind_text(handle, 1, row.name.data(), static_cast<int>(row.name.size()),
                        SQLITE_STATIC);
    } else {
      sqlite3_bind_int(handle, 1, row.id);
    }
    sqlite3_bind_text(handle, 2, row.record.data(), static_cast<int>(row.record.size()),
                      SQLITE_STATIC);
    Step();
  }
  std::string_view Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
    return {text == nullptr ? "" : text,
            static_cast<std::size_t>(sqlite3_column_bytes(handle, column))};
  }

  const Connection& connection;
  sqlite3_stmt* handle = nullptr;
};

WorldDatabase::WorldDatabase(const std::string& path) : connection(std::make_unique<Connection>()) {
  const bool inMemory = path.empty();
  if (!inMemory) {
    // A file-size limit would end the process at the first write beyond it, answered requests
    // and all; ignored, that write fails as on a full disk, and the request is refused.
    std::signal(SIGXFSZ, SIG_IGN);
  }
  // Password hashes are in it: only its owner may read it, nor its log, which takes its mode. A
  // file made before, or copied in, is made so too, with the log that a kill left beside it.
  if (!inMemory) {
    constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, ownerOnly);
    if (file >= 0) {
      ::fchmod(file, ownerOnly);
      ::close(file);
    }
    ::chmod((path + "-wal").c_str(), ownerOnly);
  }
  const int opened = sqlite3_open_v2(inMemory ? ":memory:" : path.c_str(), &connection->handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) connection->Throw(opened, "opening " + path);
  sqlite3_extended_result_codes(connection->handle, 1);
  // One backend holds its folder, so the index of the log needs no file of its own.
  if (!inMemory) connection->Run("PRAGMA locking_mode = EXCLUSIVE");
  int found = 0;
  {
    const Statement version(*connection, "PRAGMA user_version");
    version.Step();
    found = sqlite3_column_int(version.handle, 0);
  }
  // Refused before anything is written to it, so that the later build finds it as it left it.
  if (found > schemaVersion) {
    throw StoreError(SQLITE_ERROR, fmt::format("{} is of a later version ({})", path, found));
  }
  // Its tables come with its version in one transaction, so a file that has one without the
  // other has lost part of itself (or was never a world), and is set aside as damaged.
  int tables = 0;
  {
    const Statement listed(*connection,
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                           "name IN ('accounts', 'characters', 'shared')");
    listed.Step();
    tables = sqlite3_column_int(listed.handle, 0);
  }
  if (tables != (found == 0 ? 0 : 3)) {
    throw StoreError(SQLITE_CORRUPT, fmt::format("{} has {} of the world's 3 tables at version {}",
                                                 path, tables, found));
  }
  made = found == 0;
  if (!inMemory) {
    // Each commit reaches the disk before its answers leave.
    connection->Run("PRAGMA journal_mode = WAL");
    connection->Run("PRAGMA synchronous = FULL");
  }
}

WorldDatabase::~WorldDatabase() = default;

void WorldDatabase::Read(Statement& statement, const Visit& visit) {
  StoredRow row;
  while (statement.Step()) {
    row.id = sqlite3_column_int(statement.handle, 0);
    row.name = statement.Text(1);
    row.record = statement.Text(2);
    visit(row);
  }
}

void WorldDatabase::ReadAccounts(const Visit& visit) {
  if (made) return;
  Statement rows(*connection, "SELECT id, '', record FROM accounts ORDER BY id");
  Read(rows, visit);
}

void WorldDatabase::ReadCharacters(const Visit& visit) {
  if (made) return;
  Statement rows(*connection, "SELECT id, '', record FROM characters ORDER BY id");
  Read(rows, visit);
}

void WorldDatabase::ReadSections(const Visit& visit) {
  if (made) return;
  Statement rows(*connection, "SELECT 0, name, record FROM shared ORDER BY name");
  Read(rows, visit);
}

void WorldDatabase::Write(const WorldChanges& changes) {
  if (changes.Empty()) return;
  connection->Run("BEGIN IMMEDIATE");
  try {
    // A new file gets its tables with its first rows, so that a start that is cut short leaves
    // a file that the next start still takes for new.
    if (made) connection->Run(schema);
    const Statement account(*connection,
                            "INSERT INTO accounts (id, record) VALUES (?1, ?2) "
                            "ON CONFLICT (id) DO UPDATE SET record = excluded.record");
    const Statement character(*connection,
                              "INSERT INTO characters (id, record) VALUES (?1, ?2) "
                              "ON CONFLICT (id) DO UPDATE SET record = excluded.record");
    const Statement section(*connection,
                            "INSERT INTO shared (name, record) VALUES (?1, ?2) "
                            "ON CONFLICT (name) DO UPDATE SET record = excluded.record");
    for (const StoredRow& row : changes.accounts) account.Write(row, false);
    for (const StoredRow& row : changes.characters) character.Write(row, false);
    for (const StoredRow& row : changes.sections) section.Write(row, true);
    connection->Run("COMMIT");
    made = false;
  } catch (const StoreError&) {
    if (sqlite3_get_autocommit(connection->handle) == 0) {
      sqlite3_exec(connection->handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    throw;
  }
}

}  // namespace craterwind::practice
