#include "engine/core/json_text.h"

#include <algorithm>

namespace engine {

std::string JsonSyntaxMessage(std::string_view text, const nlohmann::json::parse_error& e, const std::string& file) {
    // e.byte is the 1-based offset where reading stopped.
    const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    std::string reason = e.what();
    // Keep the library's reason without its "[json.exception.parse_error.101] parse error at ...: " prefix.
    if (reason.rfind("[json.exception", 0) == 0)
        if (size_t cut = reason.find(": "); cut != std::string::npos) reason = reason.substr(cut + 2);
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
}

bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        error = JsonSyntaxMessage(text, e, file);
        return false;
    }
}

}  // namespace engine
