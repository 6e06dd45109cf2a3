// The errors a failed window run shows in its message box.

#include "kept_errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::LogLevel;

// Two errors more than kShown go in, so the text is the first kShown lines, each ending in a
// newline, then a count of 2. Info and warning lines leave it empty and are not counted.
TEST(KeptErrors, KeepsOnlyErrorsAndCountsThoseBeyondTheFirstFew) {
  player::KeptErrors kept;
  EXPECT_EQ(kept.text(), "");
  kept.onLog(LogLevel::Info, "window 1280x720");
  kept.onLog(LogLevel::Warning, "no sound");
  EXPECT_EQ(kept.text(), "");
  std::string expected;
  for (std::size_t i = 0; i < player::KeptErrors::kShown + 2; ++i) {
    const std::string line = "scene 'Track" + std::to_string(i) + "' not found";
    kept.onLog(LogLevel::Error, line);
    if (i < player::KeptErrors::kShown) expected += line + "\n";
  }
  EXPECT_EQ(kept.text(), expected + "(and 2 more on stderr)\n");
}

}  // namespace
