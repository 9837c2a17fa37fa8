#pragma once

#include <charconv>
#include <type_traits>

namespace platform {

// Numbers to and from text with std::to_chars / std::from_chars results. libstdc++ has the
// floating-point overloads; emscripten's libc++ 13 has only the integer ones, so there the
// portable versions below stand in, giving the same text and the same values.
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

template <class T>
requires std::is_integral_v<T> std::from_chars_result FromChars(const char* first, const char* last,
                                                                T& value) {
    return std::from_chars(first, last, value);
}

// The shortest text that reads back as the same float, in plain or exponent notation,
// whichever is shorter (plain on a tie); "inf", "-inf", "nan", "-nan" otherwise.
std::to_chars_result PortableToChars(char* first, char* last, float value);
// The general format: an optional '-', digits with an optional point and exponent, "inf",
// "infinity" or "nan" (any case). Out of range leaves value as it was.
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value);

}  // namespace platform
