#pragma once
// Reads a float or a double as std::from_chars does by default: an optional '-', decimal digits
// with an optional point and exponent, or "inf"/"nan"; no leading blanks, no '+', no hexadecimal;
// the C locale; out-of-range values reported, the target then left alone. The browser build's C++
// library lacks the floating-point std::from_chars, and its <charconv> takes this one instead.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace nilo_web {

template <class Float>
std::from_chars_result DecimalFromChars(const char* first, const char* last, Float& value) {
    static_assert(std::is_same_v<Float, float> || std::is_same_v<Float, double>);
    const auto start = static_cast<unsigned char>(first == last ? ' ' : *first);
    if (first == last || start == '+' || std::isspace(start)) return {first, std::errc::invalid_argument};
    const std::string text(first, last);  // strtod reads up to a terminator
    const char* c = text.c_str();
    const size_t sign = c[0] == '-' ? 1 : 0;
    // from_chars reads "0x1" as 0 followed by "x1"; strtod would read hexadecimal.
    if (c[sign] == '0' && (c[sign + 1] == 'x' || c[sign + 1] == 'X')) {
        value = sign ? -Float(0) : Float(0);
        return {first + sign + 1, std::errc()};
    }
    char* end = nullptr;
    errno = 0;
    Float parsed;
    if constexpr (std::is_same_v<Float, float>) parsed = std::strtof(c, &end);
    else parsed = std::strtod(c, &end);
    if (end == c) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - c);
    // Too large, or so small that nothing but zero is left (a subnormal result still counts).
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace nilo_web
