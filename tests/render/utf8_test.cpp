/*
 * Runs decodeUtf8 over a table of byte strings and compares the code points, with one replacement
 * expected for each rejected byte, not for each broken sequence.
 */
#include "engine/render/utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::render::decodeUtf8;
constexpr char32_t R = engine::render::kReplacement;

TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string codes;
  };
  // Some literals are split because a hex escape swallows all hex digits after it: \x80 followed
  // directly by b would read as \x80b.
  const Case cases[] = {
      {"ascii", "Go!", U"Go!"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x81", U"\u00E9\u20AC\U0001F3C1"},
      {"stray continuation",
       "a\x80"
       "b",
       {U'a', R, U'b'}},
      {"truncated at the end", "a\xE2\x82", {U'a', R, R}},
      {"lead followed by ascii",
       "\xC3"
       "A",
       {R, U'A'}},
      {"overlong slash", "\xC0\xAF", {R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"invalid lead",
       "\xFF"
       "x",
       {R, U'x'}},
      {"empty", "", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.codes) << c.name;
}

}  // namespace
