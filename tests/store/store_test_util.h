#pragma once

// Temporary directories (from support/), file bytes and raw SQLite access for the store tests.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "support/temp_dir.h"

namespace storetest {

namespace fs = std::filesystem;

using testsupport::TempDir;

inline std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Names of everything in a directory, to show that nothing was added or removed.
inline std::set<std::string> listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Runs SQL on a file with a plain connection (building foreign or damaged files, tampering).
inline void rawExec(const fs::path& p, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  const std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

inline std::vector<std::string> entryLines(const engine::Store& s) {
  std::vector<std::string> out;
  for (const auto& e : s.entries()) out.push_back(e.key + '\t' + e.type + '\t' + e.value);
  return out;
}

}  // namespace storetest
