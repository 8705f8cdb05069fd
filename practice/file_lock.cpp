/*
 * Claims a file with an exclusive flock and keeps it open to keep the claim.
 */
#include "practice/file_lock.h"

#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/error.h"

namespace craterwind::practice {

FileLock::FileLock(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (file < 0) Fail("cannot open {}: {}", path, std::strerror(errno));
  // Another holder's lock leaves this false instead of throwing.
  held = flock(file, LOCK_EX | LOCK_NB) == 0;
}

// Closing also gives up the lock.
FileLock::~FileLock() { close(file); }

}  // namespace craterwind::practice
