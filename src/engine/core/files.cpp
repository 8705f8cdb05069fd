/*
 * Reads, replaces and tidies whole files, and works out where the game's folders are. ReplaceFile
 * writes a draft beside the target through WriteAll and then renames it over the target;
 * RemoveDrafts recognises by name what an interrupted call left behind, and SetAside moves a file
 * to a free name. No folder is cached: the environment or the file system is asked again on every
 * call.
 */
#include "engine/core/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/error.h"

namespace craterwind::inline engine {
namespace {

namespace fs = std::filesystem;

// A short write drops the part that went out and goes round for the rest; an interrupted one
// retries with nothing dropped. The fsync matters because ReplaceFile renames next: the content
// should reach the disk before the name points to it.
bool WriteAll(int file, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(file, content.data(), content.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) content.remove_prefix(static_cast<std::size_t>(written));
  }
  return ::fsync(file) == 0;
}

std::string XdgFolder(const char* variable, const char* belowHome) {
  const char* base = std::getenv(variable);
  // A relative value is passed over as if the variable were unset.
  if (base != nullptr && base[0] == '/') return fs::path(base) / "craterwind";
  const char* home = std::getenv("HOME");
  // Without HOME, as under some service managers and in `env -i`, the account's own home serves.
  if (home == nullptr || home[0] == '\0') {
    const passwd* account = ::getpwuid(::getuid());
    home = account != nullptr ? account->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') Fail("neither {} nor HOME is set", variable);
  return fs::path(home) / belowHome / "craterwind";
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path) {
  std::error_code error;
  std::ifstream file(path, std::ios::binary);
  // Opening a folder for reading can succeed on Linux, hence the second test. An empty file gives
  // an empty string, not nothing.
  if (!file || fs::is_directory(path, error)) return {};
  std::ostringstream content;
  content << file.rdbuf();
  return std::move(content).str();
}

void ReplaceFile(const std::string& path, std::string_view content) {
  std::error_code ignored;  // a folder that cannot be made fails the next step
  fs::create_directories(fs::path(path).parent_path(), ignored);
  // The draft lies in the target's own folder, since rename cannot cross file systems.
  std::string draft = path + ".XXXXXX";
  const int file = ::mkstemp(draft.data());
  if (file < 0) Fail("cannot write {}: {}", path, std::strerror(errno));
  const bool written = WriteAll(file, content);
  if (::close(file) == 0 && written && ::rename(draft.c_str(), path.c_str()) == 0) return;
  // Kept before unlink, which may overwrite errno.
  const int cause = errno;
  ::unlink(draft.c_str());
  Fail("cannot write {}: {}", path, std::strerror(cause));
}

void RemoveDrafts(const std::string& path) {
  // A draft is the path and a dot, then the six letters that mkstemp chose.
  constexpr std::size_t draftLetters = 6;
  const fs::path file(path);
  const std::string stem = file.filename().string() + '.';
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    // For "save" this takes "save.Ab12Cd" but leaves "save.damaged", whose ending has seven
    // letters.
    const bool draft =
        name.size() == stem.size() + draftLetters && name.starts_with(stem) &&
        std::all_of(name.begin() + static_cast<long>(stem.size()), name.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    if (draft) fs::remove(entry.path(), error);
  }
}

std::string SetAside(const std::string& path, std::string_view why) {
  std::string aside = fmt::format("{}.{}", path, why);
  // Counts on through ".damaged2" and ".damaged3", so that files set aside earlier stay.
  for (int n = 2; fs::exists(aside); ++n) aside = fmt::format("{}.{}{}", path, why, n);
  fs::rename(path, aside);
  return aside;
}

std::string ConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
std::string StateFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }
std::string ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string DataFolder(std::string_view name) {
  const fs::path program = ProgramFolder();
  // A program in /usr/bin looks below /usr/share/craterwind first; one in /w/a/b/c falls back to
  // /w.
  for (const char* base : {"../share/craterwind", "../../.."}) {
    const fs::path folder = (program / base / name).lexically_normal();
    if (fs::is_directory(folder)) return folder;
  }
  Fail("cannot find the folder \"{}\" from {}", name, program.string());
}

}  // namespace craterwind::inline engine
