// The numbers and texts of a file under practice/tables/, by the keys that they have on the wire.
//
//   <Values>
//     <Set GuildCost="2000" UpdateAt="10"/>           each attribute is a key
//     <List key="SynLv" from="0">0 200 400*3</List>   key + index; "400*3" is three times 400
//     <List key="landName_">Amber Downs | Mistfen</List>
//     <Tier key="1x" fields="c i">17 2, 20 1</Tier>   key + row + field: "1x0c" ... "1x1i"
//   </Values>
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/element.h"

namespace craterwind::practice {

class ValueTable {
 public:
  using Entries = std::map<std::string, std::string, std::less<>>;

  explicit ValueTable(const Element& root);

  const Entries& All() const { return entries; }
  bool Has(std::string_view key) const { return entries.contains(key); }
  // These throw on a missing key or a value of another kind.
  const std::string& Text(std::string_view key) const;
  int Int(std::string_view key) const;
  float Float(std::string_view key) const;
  // An element of a list.
  int Int(std::string_view key, int index) const;
  float Float(std::string_view key, int index) const;

 private:
  void ReadList(const Element& list);
  void ReadTier(const Element& tier);
  void Add(const Element& source, std::string key, std::string_view value);

  Entries entries;
};

}  // namespace craterwind::practice
