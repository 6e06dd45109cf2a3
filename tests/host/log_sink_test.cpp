// The stderr sink: one entry is always one line, whatever bytes its text carries.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/host/log_sink.h"
#include "support/temp_dir.h"

namespace {

using platform::LogLevel;

// What writeStderrLine put on fd 2 while it pointed at a file.
std::string stderrOf(LogLevel level, std::string_view text) {
  const testsupport::TempDir dir("marbles-log");
  const std::string path = (dir / "err").string();
  std::fflush(stderr);
  const int saved = dup(2);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, 2);
  close(file);
  engine::writeStderrLine(level, text);
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Escape {
  std::string text, line;
};

TEST(StderrSink, ControlCharactersAndBackslashesAreWrittenAsEscapes) {
  using namespace std::string_literals;
  const Escape cases[] = {
      {"plain text, 'quoted' and {braces}", "plain text, 'quoted' and {braces}"},
      {"two\nlines", "two\\nlines"},
      {"x\n[error] forged", "x\\n[error] forged"},
      {"cr\rtab\t", "cr\\rtab\\t"},
      {"back\\slash\\n", "back\\\\slash\\\\n"},  // an escape in the text stays told apart
      {"\x1b[2Kbell\a"s, "\\x1b[2Kbell\\x07"},
      {"nul\0end"s, "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"Z\xc3\xbcrich \xe2\x9c\x93", "Z\xc3\xbcrich \xe2\x9c\x93"},  // UTF-8 passes
      {"", ""},
  };
  for (const Escape& c : cases) {
    EXPECT_EQ(engine::escapeControls(c.text), c.line) << c.line;
    EXPECT_EQ(stderrOf(LogLevel::Warning, c.text), "[warning] " + c.line + "\n") << c.line;
  }
}

// A value quoted in a log line is whole up to the bound, else its start and its size; the cut
// never splits a UTF-8 character.
TEST(LoggedValue, LongValuesAreCutWithTheirSize) {
  const std::size_t bound = platform::kMaxLoggedValue;
  const std::string eAcute = "\xc3\xa9";  // two bytes
  struct Case {
    const char* name;
    std::string value, logged;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"at the bound", std::string(bound, 'a'), std::string(bound, 'a')},
      {"one byte over", std::string(bound + 1, 'a'),
       std::string(bound, 'a') + "... (" + std::to_string(bound + 1) + " bytes)"},
      {"ten mebibytes", std::string(10 << 20, 'a'), std::string(bound, 'a') + "... (10485760 bytes)"},
      {"a character across the bound", std::string(bound - 1, 'a') + eAcute + "b",
       std::string(bound - 1, 'a') + "... (" + std::to_string(bound + 2) + " bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::loggedValue(c.value), c.logged) << c.name;
}

}  // namespace
