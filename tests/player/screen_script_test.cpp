// The player's --tap values.

#include "player/screen_script.h"

#include <gtest/gtest.h>

namespace {

// Feeds parseTap a table of texts and compares each result: a valid tap is x,y@frame in plain
// digits, the frame running from 1 to the largest 64-bit value, and signs, fractions, stray
// characters or overflow give nullopt.
TEST(TapOption, ReadsWholePixelsAndAFrame) {
  const struct {
    const char* text;
    std::optional<player::Tap> want;
  } cases[] = {
      {"640,360@1", player::Tap{640, 360, 1}},
      {"0,0@90", player::Tap{0, 0, 90}},
      {"1919,1079@18446744073709551615", player::Tap{1919, 1079, 18446744073709551615ull}},
      {"640,360@0", std::nullopt},
      {"640,360", std::nullopt},
      {"640@3", std::nullopt},
      {"-1,5@3", std::nullopt},
      {"+1,5@3", std::nullopt},
      {"1.5,5@3", std::nullopt},
      {"1,5@3x", std::nullopt},
      {"1,,5@3", std::nullopt},
      {"1,5@@3", std::nullopt},
      {"5@3,1", std::nullopt},
      {"99999999999,5@3", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Comparing optionals catches both a wrong tap and a wrongly accepted text.
    EXPECT_EQ(player::parseTap(c.text), c.want);
  }
}

}  // namespace
