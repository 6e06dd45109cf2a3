/*
 * Decodes UTF-8 into code points, putting kReplacement where the bytes are malformed and carrying
 * on, so bad input never fails.
 */
#include "engine/render/utf8.h"

namespace engine::render {

namespace {

struct Lead {
  int length;  // 0: not a lead byte
  char32_t bits;
  char32_t min;  // the smallest value this length may encode (shorter forms are overlong)
};

Lead leadOf(unsigned char b) {
  if (b < 0x80) return {1, b, 0};
  if ((b & 0xE0) == 0xC0) return {2, char32_t(b & 0x1F), 0x80};
  if ((b & 0xF0) == 0xE0) return {3, char32_t(b & 0x0F), 0x800};
  if ((b & 0xF8) == 0xF0) return {4, char32_t(b & 0x07), 0x10000};
  return {0, 0, 0};
}

}  // namespace

// For the bytes C3 A9, the lead gives 3 and the second byte adds 0x29, making 0xE9.
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const Lead lead = leadOf(static_cast<unsigned char>(text[i]));
    // A sequence cut off by the end of the text is caught here, before the loop below could read
    // past it.
    if (lead.length == 0 || i + std::size_t(lead.length) > text.size()) {
      out += kReplacement;
      ++i;
      continue;
    }
    char32_t c = lead.bits;
    bool ok = true;
    for (int k = 1; k < lead.length && ok; ++k) {
      const auto b = static_cast<unsigned char>(text[i + std::size_t(k)]);
      ok = (b & 0xC0) == 0x80;
      c = (c << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, under the
    // minimum 0x80, and yields two replacements, one per byte.
    if (!ok || c < lead.min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += kReplacement;
      ++i;  // resynchronise at the next byte
      continue;
    }
    out += c;
    i += std::size_t(lead.length);
  }
  return out;
}

}  // namespace engine::render
