// PNG files: written whole or reported, naming the file and why.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/host/png_file.h"
#include "support/temp_dir.h"

namespace {

TEST(PngFile, APictureReadsBackAsWritten) {
  const testsupport::TempDir dir("marbles-png");
  const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};  // 2x2
  const std::string file = (dir / "p.png").string();
  std::string error;
  ASSERT_TRUE(engine::writePngFile(file, 2, 2, 3, rgb.data(), error)) << error;
  int w = 0, h = 0, channels = 0;
  stbi_uc* back = stbi_load(file.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 12), rgb);
  stbi_image_free(back);
}

// A full disk takes the open but no byte: an error as much as a file that cannot be opened.
TEST(PngFile, AFileThatDoesNotTakeThePictureIsAnErrorNamingIt) {
  const testsupport::TempDir dir("marbles-png");
  const std::vector<std::uint8_t> rgb(64 * 64 * 3, 200);
  const struct {
    std::string file, error;
  } cases[] = {
      {"/dev/full", "cannot write /dev/full (No space left on device)"},
      {(dir / "no" / "p.png").string(),
       "cannot write " + (dir / "no" / "p.png").string() + " (No such file or directory)"},
      {dir.path().string(), "cannot write " + dir.path().string() + " (Is a directory)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::writePngFile(c.file, 64, 64, 3, rgb.data(), error)) << c.file;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
