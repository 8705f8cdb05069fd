/*
 * Keeps typed values in memory and mirrors them in a text file. The constructor parses the file,
 * and Set records which keys differ since the last save. Save reads the file again, lays the
 * touched keys over what it finds, and writes the result whole. After Clear it skips that merge.
 * Failures to write are logged, and the changes stay marked for the next Save.
 */
#include "engine/device/settings.h"

#include <charconv>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/text.h"

// The file has a line a value, "type TAB key TAB value", between a first and a last line that tell
// a whole file from a cut one.

namespace craterwind::inline engine {
namespace {

constexpr std::string_view firstLine = "craterwind settings 1\n";
constexpr std::string_view lastLine = "end\n";

// Tabs and line breaks separate the fields, so they must not appear raw in a key or a string: a
// tab becomes "%09". The percent sign is escaped as well, so "50%" is stored as "50%25" and reads
// back unchanged.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const unsigned char c : text) {
    escaped +=
        c < ' ' || c == '%' ? fmt::format("%{:02X}", c) : std::string(1, static_cast<char>(c));
  }
  return escaped;
}

std::string Unescaped(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    // A percent sign without two characters after it is kept as it is.
    if (byte == '%' && i + 2 < text.size()) {
      std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16);
      i += 2;
    }
    plain += static_cast<char>(byte);
  }
  return plain;
}

}  // namespace

Settings::Settings(std::string filePath, Logger logger)
    : path(std::move(filePath)), log(std::move(logger)) {
  const std::optional<std::string> file = ReadFile(path);
  // A missing file is no damage: the settings just start empty.
  if (!file || Parse(*file, values)) return;
  // Parse may have stored some lines before it met the bad one.
  values.clear();
  try {
    log.Warn("The settings were damaged and are set aside as {}", SetAside(path));
  } catch (const std::exception& failure) {
    log.Warn("The settings are damaged and cannot be set aside: {}", failure.what());
  }
}

bool Settings::Parse(std::string_view file, Values& values) {
  if (!file.starts_with(firstLine) || !file.ends_with(lastLine)) return false;
  file.remove_prefix(firstLine.size());
  file.remove_suffix(lastLine.size());
  for (const std::string_view line : Split(file, "\n")) {
    // The type is one character and a tab, so the key starts at index 2. For a line too short to
    // have that, find returns npos, and line[1] is not read.
    const std::size_t tab = line.find('\t', 2);
    if (tab == std::string_view::npos || line[1] != '\t') return false;
    Value& value = values[Unescaped(line.substr(2, tab - 2))];
    const std::string_view text = line.substr(tab + 1);
    // The type letter decides, not the look of the text, so a string "12" stays a string.
    if (line[0] == 's') {
      value = Unescaped(text);
    } else if (const auto whole = ParseInt(text); whole && line[0] == 'i') {
      value = *whole;
    } else if (const auto real = ParseFloat(text); real && line[0] == 'f') {
      value = *real;
    } else {
      return false;
    }
  }
  return true;
}

void Settings::Save() {
  if (!changed || path.empty()) return;
  // Two windows may share a profile, as two worlds played at once do: the one that saved last
  // would otherwise undo every change of the other.
  Values saved;
  if (const auto last = ReadFile(path); !cleared && last && Parse(*last, saved)) {
    // Every touched key is in values, because only Clear removes entries and it empties touched as
    // well.
    for (const std::string& key : touched) saved.insert_or_assign(key, values.find(key)->second);
    // From here on this window also sees what the other one saved.
    values = std::move(saved);
  }
  std::string file(firstLine);
  for (const auto& [key, value] : values) {
    if (const int* whole = std::get_if<int>(&value)) {
      file += fmt::format("i\t{}\t{}\n", Escaped(key), *whole);
    } else if (const float* real = std::get_if<float>(&value)) {
      // An infinity or a NaN is written as 0; the type letter still marks it as a float.
      file += fmt::format("f\t{}\t{}\n", Escaped(key), std::isfinite(*real) ? *real : 0);
    } else {
      file += fmt::format("s\t{}\t{}\n", Escaped(key), Escaped(std::get<std::string>(value)));
    }
  }
  try {
    ReplaceFile(path, file.append(lastLine));
    // Reached only once the file is replaced, so after a failure the next Save tries the same
    // changes again.
    changed = cleared = false;
    touched.clear();
  } catch (const std::exception& failure) {
    log.Error("The settings were not saved: {}", failure.what());
  }
}

template <class T>
T Settings::Get(std::string_view key, T fallback) const {
  const auto found = values.find(key);
  const T* value = found != values.end() ? std::get_if<T>(&found->second) : nullptr;
  return value != nullptr ? *value : fallback;
}

int Settings::GetInt(std::string_view key, int fallback) const { return Get(key, fallback); }
float Settings::GetFloat(std::string_view key, float fallback) const { return Get(key, fallback); }

std::string Settings::GetString(std::string_view key, std::string fallback) const {
  return Get(key, std::move(fallback));
}

void Settings::Set(std::string_view key, Value value) {
  // A new key starts as the integer 0, so isNew is needed to notice that a first SetInt of 0 is a
  // change.
  const auto [entry, isNew] = values.try_emplace(std::string(key));
  if (isNew || entry->second != value) {
    changed = true;
    touched.insert(entry->first);
  }
  entry->second = std::move(value);
}

// The cleared flag lasts until a save succeeds, so the file will then hold only the keys set after
// this call.
void Settings::Clear() {
  // Even with nothing here, what another window saved goes too.
  changed = cleared = true;
  values.clear();
  touched.clear();
}

}  // namespace craterwind::inline engine
