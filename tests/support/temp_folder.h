// A folder that lasts for one test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/error.h"

namespace craterwind::test {

// Not copyable, since two copies would both remove the same folder when they end.
class TempFolder {
 public:
  TempFolder() : folder(std::filesystem::temp_directory_path() / "craterwind-XXXXXX") {
    // mkdtemp writes the final letters over the X's in the string itself, so from here on `folder`
    // names the directory that was made.
    if (::mkdtemp(folder.data()) == nullptr) Fail("cannot make {}", folder);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    // With an error code passed in, a failed removal cannot throw out of the destructor.
    std::filesystem::remove_all(folder, ignored);
  }

  std::string Path(const std::string& name = {}) const { return folder + "/" + name; }

 private:
  std::string folder;
};

}  // namespace craterwind::test
