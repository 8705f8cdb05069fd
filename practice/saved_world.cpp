#include "practice/saved_world.h"

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/text.h"

namespace craterwind::practice {
namespace {

// The first line holds the accounts and the shared data, and each further line one character: a
// single document would outgrow what the JSON reader accepts.
constexpr std::string_view lineEnd = "\n";

FeatureData DataIn(const net::Json& json) {
  const net::Json* data = json.Find("data");
  return data != nullptr && data->IsObject() ? FeatureData(*data) : FeatureData();
}

template <class Range, class Matches>
auto* FindIn(Range& range, Matches matches) {
  const auto found = std::ranges::find_if(range, matches);
  return found == range.end() ? nullptr : &*found;
}

}  // namespace

SavedWorld::SavedWorld(std::string filePath, bool fresh, Logger logger)
    : path(std::move(filePath)), log(std::move(logger)) {
  const std::optional<std::string> text = path.empty() ? std::nullopt : ReadFile(path);
  if (!text) return;
  if (!fresh && Parse(*text)) {
    inFile = *text;
    return;
  }
  log.Warn("Starting a new world; the {} one is now {}", fresh ? "last" : "damaged",
           SetAside(path));
  accounts.clear();
  characters.clear();
  data = {};
}

Account& SavedWorld::AddAccount(std::string_view email) {
  const int id = accounts.empty() ? 1 : accounts.back().id + 1;
  return accounts.emplace_back(Account{.id = id, .email = LowerAscii(Trim(email))});
}

Account* SavedWorld::FindAccount(std::string_view email) {
  const std::string wanted = LowerAscii(Trim(email));
  return FindIn(accounts, [&](const Account& account) { return account.email == wanted; });
}

Character* SavedWorld::FindCharacter(std::string_view cid) {
  const std::optional<int> id = ParseInt(cid);
  return FindIn(characters, [&](const Character& character) { return character.id == id; });
}

Character* SavedWorld::FindCharacterNamed(std::string_view name) {
  const std::string wanted = LowerAscii(name);
  return FindIn(characters, [&](const Character& one) { return LowerAscii(one.name) == wanted; });
}

std::vector<Character*> SavedWorld::CharactersOf(const Account& account) {
  std::vector<Character*> owned;
  for (Character& character : characters) {
    if (character.accountId == account.id) owned.push_back(&character);
  }
  return owned;
}

void SavedWorld::Save() {
  if (path.empty()) return;
  try {
    std::string text = Serialise();
    if (text == inFile) return;
    ReplaceFile(path, text);
    inFile = std::move(text);
  } catch (const std::exception& failure) {
    log.Error("The world could not be saved: {}", failure.what());
  }
}

bool SavedWorld::Parse(std::string_view text) {
  const std::vector<std::string_view> lines = Split(text, lineEnd);
  const std::optional<net::Json> head = lines.empty() ? std::nullopt : net::Json::Parse(lines[0]);
  if (!head || !head->Has("accounts")) return false;
  for (const net::Json& account : head->At("accounts").Items()) {
    net::Fill(accounts.emplace_back(), &account);
  }
  data = DataIn(*head);

  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::optional<net::Json> json = net::Json::Parse(lines[i]);
    if (!json || !json->Has("id")) return false;
    Character& character = characters.emplace_back();
    net::Fill(character, &*json);
    character.data = DataIn(*json);
  }
  return true;
}

std::string SavedWorld::Serialise() const {
  const std::vector<Account> accountList(accounts.begin(), accounts.end());
  std::string text = net::Json::Object({{"accounts", accountList}, {"data", data.ToJson()}}).Dump();
  text += lineEnd;
  for (const Character& character : characters) {
    text += net::Json(character).Set("data", character.data.ToJson()).Dump();
    text += lineEnd;
  }
  return text;
}

}  // namespace craterwind::practice
