#pragma once

// std::bit_cast, through the compiler's own built-in: the web build's C++ library (libc++ 13)
// has no std::bit_cast yet, while GCC and clang both have the built-in.

namespace platform {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bitCast needs types of one size");
  return __builtin_bit_cast(To, from);
}

}  // namespace platform
