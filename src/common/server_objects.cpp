/*
 * Turns a table of elements into entries that are looked up by name. Reading keeps entries that
 * share a name; the lookup fails only when such a name is asked for.
 */
#include "common/server_objects.h"

#include "engine/core/error.h"

namespace craterwind::common {

ServerObjects::ServerObjects(const Element& table) {
  for (const Element& element : table.children) {
    if (element.name != "Entry") element.Reject("a catalogue holds only <Entry> elements");
    ServerObjectData entry;
    Attributes xml(element);
    xml.Read("name", entry.Name);
    entry.Prefab = xml.Get("template");
    for (const auto& attribute : element.attributes) {
      if (attribute.first == "name" || attribute.first == "template") continue;
      entry.parameters.push_back(attribute);
    }
    Objects.emplace(entry.Name, entry);
  }
}

const ServerObjectData* ServerObjects::GetObjectByName(std::string_view name) const {
  const auto [first, end] = Objects.equal_range(name);
  if (first == end) return nullptr;
  if (std::next(first) != end) Fail("the catalogue lists \"{}\" more than once", name);
  // It points into the map, so it holds as long as the catalogue and that entry do.
  return &first->second;
}

}  // namespace craterwind::common
