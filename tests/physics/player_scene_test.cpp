// The sample scene through the built player: the same seed logs the same entry order, another
// seed another order.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kPlayer = MARBLES_PLAYER;

// The "trigger ..." lines of one headless run, and its exit status.
std::vector<std::string> run(int seed, int& status) {
  std::string command;
#ifdef MARBLES_PLAYER_LAUNCHER
  command = "'" MARBLES_PLAYER_LAUNCHER "' ";  // a cross build's player runs under the emulator
#endif
  command += std::string("'") + kPlayer +
             "' --scenes '" MARBLES_SOURCE_DIR
             "/tests/physics/scenes' --scene sixteen --headless --store :memory: --frames 900 --seed " +
             std::to_string(seed) + " 2>&1";
  std::vector<std::string> lines;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return lines;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), int(buffer.size()), out)) {
    std::string line = buffer.data();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.find("trigger ") != std::string::npos) lines.push_back(line);
  }
  status = pclose(out);
  return lines;
}

TEST(PhysicsPlayer, SampleSceneLogsTheSameEntriesForTheSameSeed) {
  if (!std::filesystem::exists(kPlayer)) GTEST_SKIP() << "build the marbles target first: " << kPlayer;
  int status = -1;
  const std::vector<std::string> first = run(7, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(first.size(), 16u);
  for (const std::string& line : first) EXPECT_NE(line.find("trigger finish: "), std::string::npos) << line;
  EXPECT_EQ(run(7, status), first);
  EXPECT_NE(run(8, status), first);
}

}  // namespace
