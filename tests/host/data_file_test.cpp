// Game data files: regular files only, read whole, within their bound; anything else is
// refused at once with what it is.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/host/data_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(DataFile, ARegularFileIsReadWhole) {
  const testsupport::TempDir dir("marbles-data");
  const std::string bytes = std::string("scene\0data\n", 11) + std::string(100000, 'x');
  std::ofstream(dir / "a.json", std::ios::binary) << bytes;
  fs::create_symlink(dir / "a.json", dir / "link.json");
  for (const char* name : {"a.json", "link.json"}) {
    std::string why;
    const auto text = engine::readDataFile(dir / name, why);
    ASSERT_TRUE(text) << name << ": " << why;
    EXPECT_EQ(*text, bytes) << name;
  }
}

// A FIFO with no writer would block an open or a read for ever: refused without either.
TEST(DataFile, WhatIsNoRegularFileIsRefusedAtOnce) {
  const testsupport::TempDir dir("marbles-data");
  ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
  fs::create_symlink(dir / "fifo.png", dir / "to-fifo.png");
  fs::create_directory(dir / "folder.png");
  std::ofstream(dir / "big.png", std::ios::binary) << std::string(101, 'x');
  const struct {
    fs::path file;
    std::size_t bound;
    const char* why;
  } cases[] = {
      {dir / "fifo.png", engine::kMaxDataFileBytes, "not a regular file"},
      {dir / "to-fifo.png", engine::kMaxDataFileBytes, "not a regular file"},
      {"/dev/zero", engine::kMaxDataFileBytes, "not a regular file"},
      {dir / "folder.png", engine::kMaxDataFileBytes, "a directory, not a file"},
      {dir / "missing.png", engine::kMaxDataFileBytes, "No such file or directory"},
      {dir / "big.png", 100, "larger than 100 bytes"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(engine::readDataFile(c.file, why, c.bound)) << c.file;
    EXPECT_EQ(why, c.why) << c.file;
  }
}

}  // namespace
