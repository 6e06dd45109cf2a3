// Text labels and images: writing the value already shown changes nothing; a real change does.

#include "platform/ui.h"

#include <gtest/gtest.h>

namespace {

TEST(Label, OnlyARealChangeOfTheTextCounts) {
  struct Step {
    const char* text;
    unsigned revision;
  };
  // A new label is empty at revision 0, so writing "" first counts as no change. Clearing "50"
  // later is a real change and gives 3.
  const Step steps[] = {{"", 0}, {"5", 1}, {"5", 1}, {"50", 2}, {"", 3}, {"", 3}};
  platform::Label label;
  for (const Step& s : steps) {
    label.setText(s.text);
    EXPECT_EQ(label.text(), s.text);
    EXPECT_EQ(label.revision(), s.revision) << "after writing '" << s.text << "'";
  }
}

TEST(Image, OnlyARealChangeOfTheColourCounts) {
  struct Step {
    platform::Colour colour;
    unsigned revision;
  };
  // A new image is already opaque white, which keeps the first step at 0. The last step changes
  // alpha alone and still counts.
  const Step steps[] = {{{1, 1, 1, 1}, 0}, {{1, 0, 0, 1}, 1}, {{1, 0, 0, 1}, 1}, {{1, 0, 0, 0.5f}, 2}};
  platform::Image image;
  for (const Step& s : steps) {
    image.setColour(s.colour);
    EXPECT_EQ(image.colour(), s.colour);
    EXPECT_EQ(image.revision(), s.revision);
  }
}

}  // namespace
