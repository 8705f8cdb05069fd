// The stored settings: typed values by key, kept in one file.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/log.h"

namespace craterwind::inline engine {

// A service. A key that is missing, or holds another type, reads as the fallback.
class Settings {
 public:
  // In memory only.
  Settings() = default;
  // Reads the file; a damaged one is set aside with a warning.
  Settings(std::string path, Logger log);
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  ~Settings() { Save(); }

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string fallback = {}) const;
  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
  bool Has(std::string_view key) const { return values.contains(key); }
  void Clear();

  // Writes the whole file, if anything changed. A failure is logged and loses nothing. What another
  // window of the same profile saved meanwhile is kept, but for the keys that this one changed.
  void Save();

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  void Set(std::string_view key, Value value);
  static bool Parse(std::string_view file, Values& values);
  template <class T>
  T Get(std::string_view key, T fallback) const;

  std::string path;
  Logger log;
  Values values;
  std::set<std::string, std::less<>> touched;  // changed since the last save
  bool changed = false;
  bool cleared = false;
};

}  // namespace craterwind::inline engine
