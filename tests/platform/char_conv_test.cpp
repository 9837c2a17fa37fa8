/*
 * Compares the portable float-to-text and text-to-number functions with std::to_chars and
 * std::from_chars of the library the test is built with, which serve as the expected answer.
 * Writing is checked on a table of edge values and on random bit patterns, and each random text is
 * then parsed again both ways. Parsing has a table of malformed and extreme texts as well. A last
 * case covers a buffer that is too short.
 */
#include "platform/system/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

// The portable number texts stand in for libstdc++'s floating-point to_chars and from_chars in
// the browser build, so they must give exactly what the standard library gives here.
namespace {

using platform::PortableFromChars;
using platform::PortableToChars;

std::string StdText(float value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the text ends at r.ptr and not at a zero byte.
    return std::string(buffer, r.ptr);
}

std::string PortableText(float value) {
    char buffer[64];
    const auto r = PortableToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(buffer, r.ptr);
}

// Copies the bits rather than converting the number, so that 1 becomes the smallest denormal and
// not 1.0f.
float FloatFromBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Plain == is not enough here: NaN differs from itself, and 0.0 equals -0.0 although their texts
// differ.
template <class T>
bool SameValue(T a, T b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// Parses text both ways into values that start out as 7 and checks result and value agree.
template <class T>
void ExpectSameParse(std::string_view text) {
    // The 7 shows what a failed parse does to its target: if one function leaves the value alone
    // and the other writes to it, the two values differ.
    T mine = 7;
    T standard = 7;
    const auto a = PortableFromChars(text.data(), text.data() + text.size(), mine);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), standard);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    // Compares how far each parse read, as an offset: "12abc" stops at 2, and "1e" at 1 because an
    // exponent without digits is not part of the number.
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    EXPECT_TRUE(SameValue(mine, standard))
        << '"' << text << "\": " << mine << " against " << standard;
}

TEST(CharConv, ShortestTextMatchesTheStandardLibrary) {
    const float table[] = {0.0f,
                           -0.0f,
                           1.0f,
                           0.1f,
                           0.25f,
                           1.5f,
                           -2.75f,
                           3000.0f,
                           100000.0f,
                           1200000.0f,
                           123456792.0f,
                           16777216.0f,
                           1e-5f,
                           1.5e-7f,
                           1e20f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float value : table)
        EXPECT_EQ(PortableText(value), StdText(value)) << value;

    // The fixed seed gives the same bit patterns in every run, so a failure can be repeated.
    std::mt19937 bits(20240611);
    for (int i = 0; i < 200000; ++i) {
        const float value = FloatFromBits(static_cast<std::uint32_t>(bits()));
        // Infinities and NaN are left to the table above.
        if (!std::isfinite(value)) continue;
        const std::string text = StdText(value);
        ASSERT_EQ(PortableText(value), text) << "bits " << std::hex << i;
        ExpectSameParse<float>(text);
        // A float's shortest text names another number when read as a double: "0.1" gives the
        // double nearest to 0.1, not the float widened.
        ExpectSameParse<double>(text);
    }
}

TEST(CharConv, ParsingMatchesTheStandardLibraryOnAwkwardText) {
    const char* table[] = {"",
                           "-",
                           "+1",
                           " 1",
                           "1 ",
                           ".",
                           "-.",
                           ".5",
                           "5.",
                           "-0",
                           "00012",
                           "1e",
                           "1e+",
                           "1e-2",
                           "1E5",
                           "1.5e3x",
                           "12abc",
                           "0x10",
                           "1e400",
                           "-1e400",
                           "1e-400",
                           "1e-40",
                           "3e-39",
                           "inf",
                           "-Infinity",
                           "infinit",
                           "nan",
                           "nan(123)",
                           "NaN(x",
                           "1,5",
                           "0.1000000000000000055511151231257827021181583404541015625",
                           "340282356779733661637539395458142568448"};
    // Each text goes through both types because their ranges differ: 1e-40 is denormal as a float
    // but normal as a double, and the last entry, midway between the largest float and 2^128,
    // overflows only the float.
    for (const char* text : table) {
        ExpectSameParse<float>(text);
        ExpectSameParse<double>(text);
    }
}

TEST(CharConv, TextThatDoesNotFitIsRefused) {
    char buffer[4];
    // The text "123456" needs six characters and the buffer has four. On this error the returned
    // pointer is the end of the buffer, as with std::to_chars.
    const auto r = PortableToChars(buffer, buffer + sizeof buffer, 123456.0f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buffer + sizeof buffer);
}

}  // namespace
