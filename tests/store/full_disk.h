#pragma once

// A disk that fills up when told to: an SQLite file system over the default one, installed as
// the default for this test process, whose writes fail with SQLITE_FULL while it is full. It
// passes everything through until then, so the other store tests run on it unchanged. It also
// counts the syncs each thread asks for.

namespace storetest {

class FullDisk {
 public:
  FullDisk();   // installs the file system (once per process); the disk has room
  ~FullDisk();  // room again

  // After `writes` more successful writes to any file, every write fails until makeRoom().
  void fillAfter(int writes);
  void makeRoom();
  int failedWrites() const;        // since the last fillAfter()
  static int syncsOnThisThread();  // since the process began
};

}  // namespace storetest
