#pragma once

// UTF-8 to code points for drawing text. Every byte that does not start or continue a well-formed
// sequence (a stray continuation, a truncated or overlong form, a surrogate, a value past
// U+10FFFF) becomes one U+FFFD, so bad text still shows where it went wrong.

#include <string>
#include <string_view>

namespace engine::render {

constexpr char32_t kReplacement = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);

}  // namespace engine::render
