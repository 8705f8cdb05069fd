/*
 * Puts a thin layer between SQLite and its default file system, which passes file calls on but
 * refuses writes while the current FullDisk is full. The constructor registers the layer as the
 * default, so it serves databases opened from then on that name no file system; one opened earlier
 * keeps the real one. Open lays the layer's methods over each real file, and Write then consults
 * the one live FullDisk through `current`.
 */
#include "tests/support/full_disk.h"

#include <sqlite3.h>

#include "engine/core/error.h"

namespace craterwind::test {

FullDisk* FullDisk::current = nullptr;

// Each file of the shim holds the real one behind it, and passes every call on but a write.
struct FullDisk::Shim {
  // SQLite allocates szOsFile bytes for a file and knows only the base at their start. The real
  // file lies directly behind it: with 8 bytes for File and, say, 120 for the real one, SQLite
  // sets aside 128 and real() points at offset 8.
  struct File {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real(); }

  // A refused call counts once, whatever its size, and none of it reaches the real file.
  // Truncating, syncing and locking still go through on a full disk. With no FullDisk alive, as
  // for a file left open past its end, the write passes on.
  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (current != nullptr && current->full) {
      ++current->refused;
      return SQLITE_FULL;
    }
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
  }
  static int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
  static int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), data, amount, offset);
  }
  static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
  }
  static int Sync(sqlite3_file* file, int flags) {
    return Real(file)->pMethods->xSync(Real(file), flags);
  }
  static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
  }
  static int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
  }
  static int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
  }
  static int CheckLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
  }
  static int Control(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
  }
  static int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
  }
  static int Characteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
  }
  static int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
  }
  static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
  static int ShmUnmap(sqlite3_file* file, int remove) {
    return Real(file)->pMethods->xShmUnmap(Real(file), remove);
  }

  // Version 2: memory mapping, which would write around the shim, is left out.
  static constexpr sqlite3_io_methods methods = {2,
                                                 &Close,
                                                 &Read,
                                                 &Write,
                                                 &Truncate,
                                                 &Sync,
                                                 &FileSize,
                                                 &Lock,
                                                 &Unlock,
                                                 &CheckLock,
                                                 &Control,
                                                 &SectorSize,
                                                 &Characteristics,
                                                 &ShmMap,
                                                 &ShmLock,
                                                 &ShmBarrier,
                                                 &ShmUnmap,
                                                 nullptr,
                                                 nullptr};

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    sqlite3_file* inner = Real(file);
    const int code = real->xOpen(real, name, inner, flags, out);
    // SQLite closes a file whose pMethods is set even when its open failed, so they are set only
    // when the real file has methods for Close to call.
    file->pMethods = inner->pMethods != nullptr ? &methods : nullptr;
    return code;
  }

  sqlite3_vfs vfs{};
};

FullDisk::FullDisk() {
  if (current != nullptr) Fail("only one full disk at a time");
  // Static, since SQLite keeps the pointer it is given and files still open go on using it.
  static Shim shim;
  // Looked up before the shim becomes the default, or the shim would find itself and Open would
  // call itself without end.
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  shim.vfs = *real;
  shim.vfs.zName = "craterwind-full-disk";
  shim.vfs.pAppData = real;
  shim.vfs.szOsFile = static_cast<int>(sizeof(Shim::File)) + real->szOsFile;
  shim.vfs.xOpen = &Shim::Open;
  current = this;
  sqlite3_vfs_register(&shim.vfs, 1);
}

FullDisk::~FullDisk() {
  sqlite3_vfs_unregister(sqlite3_vfs_find("craterwind-full-disk"));
  current = nullptr;
}

}  // namespace craterwind::test
