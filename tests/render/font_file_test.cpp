// The labels' font found on the system, with no path compiled in.

#include "engine/render/font_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/font.h"

namespace {

using namespace engine::render;

TEST(FontFile, TheLabelsFamilyIsAFileTheFontLoaderReads) {
  std::string error;
  const std::filesystem::path file = systemFontFile(kLabelFontFamily, error);
  ASSERT_FALSE(file.empty()) << error;
  EXPECT_TRUE(FontFace::load(file, error)) << file << ": " << error;
}

// fontconfig offers some other family for any name; that one is not taken in its place.
TEST(FontFile, AFamilyTheSystemLacksIsAnErrorNamingIt) {
  std::string error;
  EXPECT_EQ(systemFontFile("Marbles No Such Family", error), std::filesystem::path());
  EXPECT_THAT(error, ::testing::HasSubstr("'Marbles No Such Family'"));
}

}  // namespace
