// A catalogue of templates by the names that battle code composes, such as "Bullet_3_1".
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/element.h"
#include "engine/scene/object.h"

namespace craterwind::common {

struct ServerObjectData {
  std::string Name = "New Object";
  std::string Prefab;  // a template's name
  Parameters parameters;

  Object& InstantiateUnder(Object& parent) const { return parent.Instantiate(Prefab, parameters); }
};

// Read with Assets::Table<ServerObjects>. An entry's other attributes are its template's
// parameters:
//
//   <ServerObjects><Entry name="Bullet_3_1" template="shots/ball" main="gold"/></ServerObjects>
class ServerObjects {
 public:
  explicit ServerObjects(const Element& table);

  // Null when there is none; a name that is listed twice throws.
  const ServerObjectData* GetObjectByName(std::string_view name) const;

  std::multimap<std::string, ServerObjectData, std::less<>> Objects;
};

}  // namespace craterwind::common
