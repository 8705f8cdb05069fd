// A disk that can be made full: while it is, every file write of SQLite fails as a full disk's
// would. It stands in for the default file system of SQLite while it lasts.
#pragma once

namespace craterwind::test {

class FullDisk {
 public:
  FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk();

  void Fill() { full = true; }
  void Empty() { full = false; }
  // Writes refused so far.
  int Refused() const { return refused; }

 private:
  struct Shim;
  static FullDisk* current;
  bool full = false;
  int refused = 0;
};

}  // namespace craterwind::test
