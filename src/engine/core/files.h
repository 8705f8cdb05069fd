// Whole-file reading and writing, and where the game keeps its files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace craterwind::inline engine {

std::optional<std::string> ReadFile(const std::string& path);
// Replaces the file by an atomic rename, so a crash leaves the old or the new one. Only its owner
// may read it. Makes missing folders; throws on failure.
void ReplaceFile(const std::string& path, std::string_view content);
// Removes the drafts that a ReplaceFile of that path left when it was cut short.
void RemoveDrafts(const std::string& path);
// Renames a damaged file out of the way, to "<path>.damaged" or the like, and returns its new name.
std::string SetAside(const std::string& path, std::string_view why = "damaged");

// The game's folders below XDG_CONFIG_HOME and XDG_STATE_HOME.
std::string ConfigFolder();
std::string StateFolder();
// The folder of the running program.
std::string ProgramFolder();
// A data folder such as "assets": that of the installation, or of the checkout that the program
// was built in. Throws when there is neither.
std::string DataFolder(std::string_view name);

}  // namespace craterwind::inline engine
