// Each file opened through this file system carries the default one's file right behind its
// own header, and every call but a write goes straight to it.

#include "full_disk.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace storetest {

namespace {

// Shared by all files and threads, hence atomic. A positive value is the number of writes that may
// still succeed, and 0 means the disk is full.
std::atomic<int> writesLeft{-1};  // -1: room for everything
std::atomic<int> failed{0};
// Kept per thread so that a test can count its own syncs without those of other threads mixed in.
thread_local int syncs = 0;
sqlite3_vfs* base = nullptr;
// Has static storage because SQLite keeps using the registered object after install() returns.
sqlite3_vfs vfs{};

// The header must stay the first member: SQLite sees only a sqlite3_file pointer, and the casts
// back to File rely on both having the same address.
struct File {
  sqlite3_file header;
  sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
const sqlite3_io_methods& io(sqlite3_file* f) { return *real(f)->pMethods; }

// Claims one write. A failed exchange reloads left, so the loop retries until it takes a unit or
// finds 0 or -1. After a successful exchange left still holds the old value: with fillAfter(2) the
// writes see 2 and 1 and pass, and the third sees 0 and is counted as failed.
bool roomFor() {
  int left = writesLeft.load();
  while (left > 0 && !writesLeft.compare_exchange_weak(left, left - 1)) {
  }
  if (left != 0) return true;
  ++failed;
  return false;
}

// Entries are positional and must follow the order of sqlite3_io_methods. Version 3 announces the
// shared-memory and the fetch methods too.
const sqlite3_io_methods kMethods = {
    3,
    [](sqlite3_file* f) { return io(f).xClose(real(f)); },
    [](sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return io(f).xRead(real(f), p, n, off); },
    [](sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
      // A refused write never reaches the real file, so its contents stay as they were.
      return roomFor() ? io(f).xWrite(real(f), p, n, off) : SQLITE_FULL;
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return io(f).xTruncate(real(f), size); },
    [](sqlite3_file* f, int flags) {
      // Counted before forwarding, so a sync that fails is included.
      ++syncs;
      return io(f).xSync(real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return io(f).xFileSize(real(f), size); },
    [](sqlite3_file* f, int lock) { return io(f).xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return io(f).xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return io(f).xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return io(f).xFileControl(real(f), op, arg); },
    [](sqlite3_file* f) { return io(f).xSectorSize(real(f)); },
    [](sqlite3_file* f) { return io(f).xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
      return io(f).xShmMap(real(f), region, size, extend, p);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return io(f).xShmLock(real(f), offset, n, flags); },
    [](sqlite3_file* f) { io(f).xShmBarrier(real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return io(f).xShmUnmap(real(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 off, int n, void** p) { return io(f).xFetch(real(f), off, n, p); },
    [](sqlite3_file* f, sqlite3_int64 off, void* p) { return io(f).xUnfetch(real(f), off, p); },
};

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // The space behind the header exists because install() enlarges szOsFile by the default file
  // system's own file size.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  std::memset(file->real, 0, static_cast<std::size_t>(base->szOsFile));
  const int rc = base->xOpen(base, name, file->real, flags, outFlags);
  // Methods only over an opened file: SQLite closes a file whose methods are set.
  const sqlite3_io_methods* m = file->real->pMethods;
  // The table forwards version 3 methods, so a file whose own methods are older cannot be wrapped.
  file->header.pMethods = m && m->iVersion >= 3 ? &kMethods : nullptr;
  // SQLite will not close a file left without methods, so the opened real file has to be closed
  // here.
  if (m && !file->header.pMethods) m->xClose(file->real);
  // A real file that opened but was refused above needs an error of its own; otherwise rc would
  // report success for a file without methods.
  return file->header.pMethods || rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
}

void install() {
  // Must come before the registration below, after which the default would be this very file
  // system and calls would forward to themselves.
  base = sqlite3_vfs_find(nullptr);
  vfs = *base;
  vfs.zName = "full-disk";
  vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
  vfs.pNext = nullptr;
  vfs.xOpen = openFile;
  // The rest take the file system they belong to, which must be the default one.
  vfs.xDelete = [](sqlite3_vfs*, const char* n, int sync) { return base->xDelete(base, n, sync); };
  vfs.xAccess = [](sqlite3_vfs*, const char* n, int flags, int* out) { return base->xAccess(base, n, flags, out); };
  vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
    return base->xFullPathname(base, n, size, out);
  };
  vfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return base->xDlOpen(base, n); };
  vfs.xDlError = [](sqlite3_vfs*, int n, char* out) { base->xDlError(base, n, out); };
  vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return base->xDlSym(base, h, s); };
  vfs.xDlClose = [](sqlite3_vfs*, void* h) { base->xDlClose(base, h); };
  vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return base->xRandomness(base, n, out); };
  vfs.xSleep = [](sqlite3_vfs*, int us) { return base->xSleep(base, us); };
  vfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return base->xCurrentTime(base, t); };
  vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return base->xGetLastError(base, n, out); };
  vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return base->xCurrentTimeInt64(base, t); };
  vfs.xSetSystemCall = nullptr;  // nothing here swaps system calls
  vfs.xGetSystemCall = nullptr;
  vfs.xNextSystemCall = nullptr;
  // Version 2 is what makes SQLite use xCurrentTimeInt64; the system call hooks left null belong
  // to version 3.
  vfs.iVersion = 2;
  sqlite3_vfs_register(&vfs, 1);
}

}  // namespace

FullDisk::FullDisk() {
  static std::once_flag once;
  // A second installation would find this file system as the default and take it as its own base,
  // so later objects skip it.
  std::call_once(once, install);
  makeRoom();
}

// The limit is global to the process, so a disk left full would fail the writes of tests that
// follow.
FullDisk::~FullDisk() { makeRoom(); }

void FullDisk::fillAfter(int writes) {
  // Cleared before the limit is set, so that a write refused under the new limit is not wiped from
  // the count.
  failed = 0;
  writesLeft = writes;
}

void FullDisk::makeRoom() { writesLeft = -1; }
int FullDisk::failedWrites() const { return failed; }
int FullDisk::syncsOnThisThread() { return syncs; }

}  // namespace storetest
