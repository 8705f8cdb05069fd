// The one list of every synced value: its key on the wire, its key in the cache, and its field.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace craterwind::session {

struct SyncedConfig;

struct SyncedValue {
  std::string key;
  std::string storedKey;
  std::variant<int*, float*, std::string*> field;
};

// The fields are those of `config`.
std::vector<SyncedValue> SyncedValues(SyncedConfig& config);

}  // namespace craterwind::session
