// A claim that one process at a time can hold, and that ends with its process however that ends.
#pragma once

#include <string>

namespace craterwind::practice {

class FileLock {
 public:
  // Does not wait; see Held. Makes the file and its folders, and throws when it cannot.
  explicit FileLock(const std::string& path);
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  bool Held() const { return held; }

 private:
  int file = -1;
  bool held = false;
};

}  // namespace craterwind::practice
