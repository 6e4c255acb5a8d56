#pragma once

#include <bit>
#include <type_traits>

namespace pebble {

// std::bit_cast where the standard library has it; the compiler's own builtin where an older
// library (libc++ before 14) lacks it. Both compilers we build with have the builtin.
#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace pebble
