#pragma once
// JSON documents read from text, with problems reported the way every asset loader reports them:
// "FILE:LINE:COLUMN: <reason>" (1-based, the column of the character where reading stopped).
// Every loader goes through ParseJsonText, so a number beyond a double's range or a document nested
// deeper than any of ours is refused here, once, with a short message.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper documents are refused: the code that walks and copies them recurses.
inline constexpr int kMaxJsonDepth = 64;

std::string JsonSyntaxMessage(std::string_view text, const nlohmann::json::parse_error& e, const std::string& file);

// Parses text; on any problem returns false with the message above.
bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error);

// A whole number inside [lo, hi]. False for anything else (a fraction, a number out of the range,
// another type), so a value that does not fit is never silently truncated.
bool JsonIntegerIn(const nlohmann::json& j, long long lo, long long hi, long long& out);

// A JSON value for a message: short, whatever its size ("\"abc…\" (10485760 characters)").
std::string JsonExcerpt(const nlohmann::json& j);

// Text from a file for a one-line message: cut short after 48 bytes ("abc... (N characters)") and
// with line breaks and other control characters shown as '?'. Quoted puts it in single quotes.
std::string ShortText(const std::string& text);
std::string QuotedText(const std::string& text);

}  // namespace engine
