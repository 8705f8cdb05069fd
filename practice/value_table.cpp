/*
 * Flattens the children of one element into a single map from key to trimmed text, once, in the
 * constructor. Sets, lists and tiers all store through Add, so a key made by one of them may not
 * repeat a key made by another. Values stay text until a getter parses them, so one of the wrong
 * kind shows only when it is asked for.
 */
#include "practice/value_table.h"

#include "engine/core/error.h"
#include "engine/core/text.h"

namespace craterwind::practice {

ValueTable::ValueTable(const Element& root) {
  for (const Element& child : root.children) {
    if (child.name == "Set") {
      for (const auto& [key, value] : child.attributes) Add(child, key, value);
    } else if (child.name == "List") {
      ReadList(child);
    } else if (child.name == "Tier") {
      ReadTier(child);
    } else {
      child.Reject(fmt::format("unknown element <{}>", child.name));
    }
  }
}

const std::string& ValueTable::Text(std::string_view key) const {
  const auto entry = entries.find(key);
  if (entry == entries.end()) Fail("the tables have no \"{}\"", key);
  return entry->second;
}

int ValueTable::Int(std::string_view key) const {
  const std::optional<int> value = ParseInt(Text(key));
  if (!value) Fail("\"{}\" in the tables is no integer", key);
  return *value;
}

float ValueTable::Float(std::string_view key) const {
  const std::optional<float> value = ParseFloat(Text(key));
  if (!value) Fail("\"{}\" in the tables is no number", key);
  return *value;
}

int ValueTable::Int(std::string_view key, int index) const {
  return Int(fmt::format("{}{}", key, index));
}

float ValueTable::Float(std::string_view key, int index) const {
  return Float(fmt::format("{}{}", key, index));
}

void ValueTable::ReadList(const Element& list) {
  Attributes xml(list);
  const std::string key = xml.Get("key");
  int index = xml.Get("from", 0);
  const std::string& text = xml.Text();
  xml.RejectUnread();

  // A bar anywhere in the text makes bars the only separators, so that an item may hold spaces, as
  // "Amber Downs | Mistfen" does.
  for (const std::string_view item : text.find('|') == text.npos ? Split(text) : Split(text, "|")) {
    const std::size_t star = item.find('*');
    // From 0, "0 200 400*3" under SynLv gives SynLv0 = 0, SynLv1 = 200 and SynLv2 to SynLv4 = 400.
    // A count of zero or less adds nothing and uses up no index.
    const std::optional<int> count = star == item.npos ? 1 : ParseInt(item.substr(star + 1));
    if (!count) list.Reject(fmt::format("\"{}\" has no count after its star", item));
    for (int i = 0; i < *count; ++i) {
      Add(list, fmt::format("{}{}", key, index++), item.substr(0, star));
    }
  }
}

void ValueTable::ReadTier(const Element& tier) {
  Attributes xml(tier);
  const std::string key = xml.Get("key");
  const auto fields = xml.Get<std::vector<std::string>>("fields");
  const std::vector<std::string_view> rows = Split(xml.Text(), ",");
  xml.RejectUnread();

  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::vector<std::string_view> cells = Split(rows[row]);
    // Cells pair with fields by position, so a short or long row would leave keys out or read past
    // the fields.
    if (cells.size() != fields.size()) tier.Reject(fmt::format("row {} has the wrong length", row));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      Add(tier, fmt::format("{}{}{}", key, row, fields[i]), cells[i]);
    }
  }
}

void ValueTable::Add(const Element& source, std::string key, std::string_view value) {
  // The key has been moved from by now, so the message takes it from the entry, which emplace
  // returns even when it adds nothing.
  const auto [entry, added] = entries.emplace(std::move(key), Trim(value));
  if (!added) source.Reject(fmt::format("\"{}\" is given twice", entry->first));
}

}  // namespace craterwind::practice
