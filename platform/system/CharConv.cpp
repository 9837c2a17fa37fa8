/*
 * Turns floats and doubles into text and back, through the standard library where it defines
 * __cpp_lib_to_chars and otherwise through functions built on snprintf and the strtod family. The
 * portable functions are compiled in both cases; only the forwarding at the end changes. Reading
 * first measures how much of the range is a number, then hands a terminated copy of that part to
 * the C library. Writing looks for the fewest digits that read back equal, then picks the shorter
 * of two notations.
 */
#include "platform/system/CharConv.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

namespace platform {

namespace {

// The text is written without a terminator. When it doesn't fit, nothing is written and the result
// points at last, as with std::to_chars.
std::to_chars_result Copy(char* first, char* last, const char* text, std::size_t size) {
    if (static_cast<std::size_t>(last - first) < size) return {last, std::errc::value_too_large};
    std::memcpy(first, text, size);
    return {first + size, std::errc{}};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether [p, last) starts with word, in any case.
bool StartsWith(const char* p, const char* last, const char* word) {
    const std::size_t size = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        // Only the text is folded, so word must be passed in lower case.
        const char c = p[i] >= 'A' && p[i] <= 'Z' ? static_cast<char>(p[i] - 'A' + 'a') : p[i];
        if (c != word[i]) return false;
    }
    return true;
}

// The end of the longest number the general format accepts at first, or first when none.
const char* NumberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // The long form is tried before "inf", which would otherwise match and leave "inity" unread.
    if (StartsWith(p, last, "infinity")) return p + 8;
    if (StartsWith(p, last, "inf")) return p + 3;
    if (StartsWith(p, last, "nan")) {
        p += 3;
        const char* q = p;
        // A payload counts only when it is closed: "nan(1)" is taken whole, while "nan(1" ends
        // after "nan".
        if (q != last && *q == '(') {
            ++q;
            while (q != last && (IsDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') ||
                                 (*q >= 'A' && *q <= 'Z'))) {
                ++q;
            }
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    bool digits = false;
    while (p != last && IsDigit(*p)) {
        ++p;
        digits = true;
    }
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) {
            ++p;
            digits = true;
        }
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass, while "-" and "."
    // are no number.
    if (!digits) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        // The exponent is tried on a second pointer, so that "1e+" ends after the 1 instead of
        // failing.
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q))
                ++q;
            p = q;
        }
    }
    return p;
}

template <class T>
std::from_chars_result ParseFloating(const char* first, const char* last, T& value) {
    const char* end = NumberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The range has no terminator, and strtod would also take forms NumberEnd leaves out: of
    // "0x10" only "0" gets here.
    const std::string text(first, end);
    // strtod sets errno on a range error but never clears it, so an old ERANGE would be taken for
    // this call's.
    errno = 0;
    const T parsed = std::is_same_v<T, float> ? std::strtof(text.c_str(), nullptr)
                                              : std::strtod(text.c_str(), nullptr);
    // strtod also reports a subnormal result as a range error; only overflow and a value
    // that rounds to zero are out of range.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
        // The end of the number is still reported, so a caller can step over it.
        return {end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc{}};
}

}  // namespace

std::to_chars_result PortableToChars(char* first, char* last, float value) {
    // NaN equals nothing, itself included, so the digit search below could not work for it, and
    // its sign shows only through signbit.
    if (std::isnan(value)) {
        return std::signbit(value) ? Copy(first, last, "-nan", 4) : Copy(first, last, "nan", 3);
    }
    if (std::isinf(value)) {
        return value < 0 ? Copy(first, last, "-inf", 4) : Copy(first, last, "inf", 3);
    }
    // A float reads back from at most nine significant digits.
    char exponentForm[32];
    int digits = 1;
    // 0.1f stops at one digit ("1e-01"); 16777216 needs eight, because seven give 1.677722e+07, a
    // different float.
    for (; digits < 9; ++digits) {
        std::snprintf(exponentForm, sizeof exponentForm, "%.*e", digits - 1,
                      static_cast<double>(value));
        if (std::strtof(exponentForm, nullptr) == value) break;
    }
    // The loop ends at nine with the failed eight-digit text still in the buffer, so the
    // nine-digit one is written here.
    if (digits == 9) {
        std::snprintf(exponentForm, sizeof exponentForm, "%.8e", static_cast<double>(value));
    }
    // Taken from the rounded text, so a value that rounds up to the next power of ten gets the
    // matching exponent.
    const int exponent = std::atoi(std::strchr(exponentForm, 'e') + 1);
    char plainForm[80];
    // The decimals keep the same significant digits: 0.1f has one digit and exponent -1, giving 1
    // - 1 + 1 = 1 decimal. For 1e10f the sum is -10, and printf would take a negative precision as
    // its default of six.
    std::snprintf(plainForm, sizeof plainForm, "%.*f", std::max(0, digits - 1 - exponent),
                  static_cast<double>(value));
    const std::size_t plain = std::strlen(plainForm);
    const std::size_t exponential = std::strlen(exponentForm);
    // 10000 ties with "1e+04" at five characters and stays plain; 100000 is longer than "1e+05"
    // and goes out in exponent form.
    return plain <= exponential ? Copy(first, last, plainForm, plain)
                                : Copy(first, last, exponentForm, exponential);
}

std::from_chars_result PortableFromChars(const char* first, const char* last, float& value) {
    return ParseFloating(first, last, value);
}

std::from_chars_result PortableFromChars(const char* first, const char* last, double& value) {
    return ParseFloating(first, last, value);
}

#if defined(__cpp_lib_to_chars)

std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result ToChars(char* first, char* last, float value) {
    return PortableToChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return PortableFromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return PortableFromChars(first, last, value);
}

#endif

}  // namespace platform
