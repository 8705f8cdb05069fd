#include "session/synced_config.h"

namespace craterwind::session {

Dictionary<float> SyncedConfig::FixedMapLimits() {
  struct Maps {
    std::string_view prefix;
    int first, last;
    float up, down;
  };
  constexpr Maps limits[] = {
      {"", 1, 2, 0.5f, -2},   {"", 3, 3, 0, -2},      {"", 4, 5, 0.5f, -2},
      {"", 6, 6, 0, -2},      {"d_", 0, 1, 0.5f, -4}, {"d_", 2, 2, 5, -7},
      {"d_", 3, 6, 0.5f, -7}, {"d_", 7, 8, 0, -2},    {"c_", 1, 10, 0, -7},
  };

  Dictionary<float> table;
  for (const Maps& maps : limits) {
    for (int id = maps.first; id <= maps.last; ++id) {
      table[fmt::format("{}{}_up", maps.prefix, id)] = maps.up;
      table[fmt::format("{}{}_down", maps.prefix, id)] = maps.down;
    }
  }
  for (const char* synced : {"Addy", "Cps", "Xgap", "Timegap", "Incgap"}) table[synced] = 0;
  return table;
}

}  // namespace craterwind::session
