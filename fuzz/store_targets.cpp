// The fuzz target that damages the world on disk between two runs of the practice backend.
#include <array>
#include <filesystem>

#include "engine/core/files.h"
#include "fuzz/monkey.h"
#include "fuzz/odd_json.h"
#include "fuzz/targets.h"
#include "practice/world_database.h"
#include "tests/support/journey.h"
#include "tests/support/temp_folder.h"

namespace craterwind::fuzz {
namespace {

using net::Json;
using practice::StoredRow;

Json AnyValue(Choices& choices) {
  switch (choices.Below(8)) {
    case 0:
      return Json();
    case 1:
      return choices.Text();
    case 2:
      return choices.Float();
    case 3:
      return Json::Array({choices.Int()});
    case 4:
      return Json::Object();
    case 5:
      return choices.OneIn(2);
    default:
      return choices.Int();
  }
}

// With one value somewhere in it replaced or left out.
Json Spoilt(const Json& value, Choices& choices) {
  const std::vector<Json>& items = value.Items();
  if (items.empty()) return AnyValue(choices);
  const int chosen = choices.Below(static_cast<int>(items.size()));
  const bool leaveOut = choices.OneIn(8);
  Json copy = value.IsObject() ? Json::Object() : Json::Array();
  for (int index = 0; index < std::ssize(items); ++index) {
    if (index == chosen && leaveOut) continue;
    Json item = index == chosen ? Spoilt(At(items, index), choices) : At(items, index);
    value.IsObject() ? copy.Set(At(value.Keys(), index), std::move(item))
                     : copy.Push(std::move(item));
  }
  return copy;
}

// A record as a hand that edited the file, or a disk that failed, may leave it.
std::string Spoil(std::string record, Choices& choices) {
  if (choices.OneIn(8)) {
    choices.Damage(record);
    return record;
  }
  std::optional<Json> json = Json::ParseStored(record);
  if (!json) return record;
  if (choices.OneIn(4)) return OddJson(*json, choices);
  for (int left = choices.Between(1, 3); left > 0; --left) *json = Spoilt(*json, choices);
  return json->Dump();
}

std::vector<StoredRow> Rows(
    practice::WorldDatabase& database,
    void (practice::WorldDatabase::*read)(const practice::WorldDatabase::Visit&)) {
  std::vector<StoredRow> rows;
  (database.*read)([&](const StoredRow& row) { rows.push_back(row); });
  return rows;
}

// Some rows of the database spoilt in place, or the whole world written out as the older kind of
// file, spoilt, for the next start to take in.
void DamageWorld(const std::string& world, Choices& choices) {
  const std::string file = world + ".db";
  practice::WorldDatabase database(file);
  practice::WorldChanges all{
      .accounts = Rows(database, &practice::WorldDatabase::ReadAccounts),
      .characters = Rows(database, &practice::WorldDatabase::ReadCharacters),
      .sections = Rows(database, &practice::WorldDatabase::ReadSections),
  };
  for (int left = choices.Between(1, 3); left > 0; --left) {
    std::vector<StoredRow>& rows =
        *choices.Pick(std::to_array({&all.accounts, &all.characters, &all.sections}));
    if (rows.empty()) continue;
    StoredRow& row = At(rows, choices.Below(static_cast<int>(rows.size())));
    row.record = Spoil(std::move(row.record), choices);
  }
  if (!choices.OneIn(4)) return database.Write(all);

  Json accounts = Json::Array();
  for (const StoredRow& row : all.accounts)
    accounts.Push(Json::ParseStored(row.record).value_or(Json()));
  Json shared = Json::Object();
  for (const StoredRow& row : all.sections) {
    shared.Set(row.name, Json::ParseStored(row.record).value_or(Json()));
  }
  std::string text = Json::Object({{"accounts", accounts}, {"data", shared}}).Dump();
  for (const StoredRow& row : all.characters) text += '\n' + row.record;
  if (choices.OneIn(4)) choices.Damage(text);
  ReplaceFile(world + ".jsonl", text);
  std::filesystem::remove(file);
}

}  // namespace

void StoredWorld(Choices& choices) {
  const test::TempFolder folder;
  const std::string world = folder.Path("world");
  test::Journey game(practice::BackendOptions{.worldFile = world});
  {
    test::Client& ada = game.NewPlayer("Adaline", [&](practice::Character& character) {
      character.level = choices.Between(1, 50);
      character.guildId = "1";
    });
    if (choices.OneIn(2)) game.Quit(game.NewPlayer("Bo"));
    for (int left = choices.Below(6); left > 0; --left) {
      Fiddle(ada.GetRuntime(), ada, choices);
      ada.Step(choices.Below(30));
    }
    game.Quit(ada);
  }
  game.StopBackend();
  DamageWorld(world, choices);

  // A record that is read back in another form is written again in that form, which is no fault.
  // One with a value that would be read as a default is refused whole, and the world left as it
  // was, which is no fault either.
  game.auditWorld = false;
  try {
    game.StartBackend();
  } catch (const practice::StoreError& refused) {
    if (refused.Damaged() ||
        std::string_view(refused.what()).find("cannot read") == std::string_view::npos) {
      throw;
    }
    return;
  }
  const practice::Account* account = game.Backend().world.FindAccount("adaline@example.com");
  if (account == nullptr) return game.Wait(2);
  test::Client& ada = game.ReturnPlayer(*account);
  ada.Wait(5);
  while (choices.Left()) {
    Fiddle(ada.GetRuntime(), ada, choices);
    ada.Step(choices.Below(30));
  }
  game.Wait(2);
}

}  // namespace craterwind::fuzz
