#pragma once
// JSON documents read from text, with syntax errors reported the way every asset loader reports them:
// "FILE:LINE:COLUMN: <reason>" (1-based, the column of the character where reading stopped).
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

std::string JsonSyntaxMessage(std::string_view text, const nlohmann::json::parse_error& e, const std::string& file);

// Parses text; on a syntax error returns false with the message above.
bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace engine
