// The browser build reads the game's numbers (music beats, input script times) with its own
// floating-point from_chars; here it must read every form exactly as this library's std::from_chars.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "app/web/include/decimal_from_chars.h"

namespace {

template <class Float>
void ExpectSameAsStd(const std::string& text) {
    SCOPED_TRACE("'" + text + "'");
    const char* first = text.data();
    const char* last = first + text.size();
    Float ours = Float(7), theirs = Float(7);  // a value neither writes on failure
    const auto a = nilo_web::DecimalFromChars(first, last, ours);
    const auto b = std::from_chars(first, last, theirs);
    EXPECT_EQ(a.ec, b.ec);
    EXPECT_EQ(a.ptr - first, b.ptr - first);
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(ours));
    } else {
        EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << ours << " read, " << theirs << " expected";
    }
}

const char* const kTexts[] = {
    // plain numbers, and what the game's files hold
    "0", "1", "0.5", "0.0625", "64", "-2.25", "3.14159265358979", "0.1", "1e3", "2.5E-3", ".5", "5.",
    "-0", "123456789012345678901234567890",
    // a number followed by something else: read up to it
    "1.5abc", "4/1", "1e", "1e+", "2.0.1", "0x1A", "-0x10", "0X",
    // refused
    "", " 1", "\t1", "+1", "abc", "-", ".", "e5", "--1",
    // out of range for one type or both; named values
    "1e39", "1e400", "-1e400", "1e-50", "1e-400", "1e-310", "inf", "-Infinity", "nan",
};

TEST(DecimalFromChars, ReadsAsStdFromCharsDoes) {
    for (const char* text : kTexts) {
        ExpectSameAsStd<float>(text);
        ExpectSameAsStd<double>(text);
    }
}

TEST(DecimalFromChars, StopsAtTheEndGivenWithoutATerminator) {
    const char buffer[] = {'1', '2', '5', '9'};
    double value = 0;
    const auto r = nilo_web::DecimalFromChars(buffer, buffer + 3, value);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr, buffer + 3);
    EXPECT_EQ(value, 125.0);
}

}  // namespace
