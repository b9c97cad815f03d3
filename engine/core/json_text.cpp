/*
 * Parses JSON text into a document and turns problems into one-line messages with a position, and
 * also shortens values and text for messages. ParseJsonText feeds the text to a builder that
 * counts nesting and stores the first problem, then works out line and column from a byte offset
 * only when it has to report one. The excerpt helpers cut by bytes, so a huge value in an asset
 * still gives a short message.
 */
#include "engine/core/json_text.h"

#include <algorithm>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxReasonLength = 160;

// The limit counts bytes before the dots, so a result can be max + 3 bytes long.
std::string Shorten(std::string s, size_t max) {
    if (s.size() <= max) return s;
    s.resize(max);
    return s + "...";
}

// "line:column" of a byte offset (0-based) in the text.
std::string Position(std::string_view text, size_t offset) {
    const size_t end = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// Offset of the bracket that opens nesting level `depth` (outside strings).
size_t OffsetOfDepth(std::string_view text, int depth) {
    int level = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and brackets after it are
            // still ignored.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++level == depth) return i;
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return text.size();
}

std::string LibraryReason(const std::string& what) {
    std::string reason = what;
    // Keep the library's reason without its "[json.exception.parse_error.101] parse error at ...: " prefix.
    if (reason.rfind("[json.exception", 0) == 0)
        if (size_t cut = reason.find(": "); cut != std::string::npos) reason = reason.substr(cut + 2);
    return Shorten(reason, kMaxReasonLength);
}

// The library's document builder, refusing documents nested deeper than kMaxJsonDepth and keeping
// the place and reason of the first problem instead of throwing.
class BoundedDocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    explicit BoundedDocumentBuilder(Json& out) : Base(out, false) {}

    // The parser is instantiated with this class, so these methods hide the base's without being
    // virtual. Returning false stops the parse before the base builds the level.
    bool start_object(std::size_t n) { return Enter() && Base::start_object(n); }
    bool end_object() { return --depth_, Base::end_object(); }
    bool start_array(std::size_t n) { return Enter() && Base::start_array(n); }
    bool end_array() { return --depth_, Base::end_array(); }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        // The library's position counts the characters read, so the last one read is at position -
        // 1. Zero stays zero, as the subtraction would wrap.
        errorOffset = position > 0 ? position - 1 : 0;
        if constexpr (std::is_same_v<Exception, nlohmann::detail::out_of_range>) {
            // Reading stopped after the number: point at its first digit.
            if (position >= token.size()) errorOffset = position - token.size();
            reason = "number out of range: " + Shorten(token, 24);
        } else {
            reason = LibraryReason(e.what());
        }
        return Base::parse_error(position, token, e);
    }

    bool tooDeep = false;
    size_t errorOffset = 0;
    std::string reason;

private:
    bool Enter() {
        // 64 open levels pass; the 65th bracket is refused.
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep = true;
        return false;
    }
    int depth_ = 0;
};

}  // namespace

std::string JsonSyntaxMessage(std::string_view text, const nlohmann::json::parse_error& e, const std::string& file) {
    // e.byte is the 1-based offset where reading stopped.
    return file + ":" + Position(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + LibraryReason(e.what());
}

bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error) {
    Json doc;
    BoundedDocumentBuilder builder(doc);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    // Tested first, because a depth stop also makes sax_parse return false but leaves no reason or
    // offset behind.
    if (builder.tooDeep) {
        error = file + ":" + Position(text, OffsetOfDepth(text, kMaxJsonDepth + 1)) +
                ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    if (!ok || !builder.reason.empty()) {
        error = file + ":" + Position(text, builder.errorOffset) + ": " +
                (builder.reason.empty() ? "not a JSON document" : builder.reason);
        return false;
    }
    // Reached only on success, so a failed parse leaves the caller's document as it was.
    out = std::move(doc);
    return true;
}

bool JsonIntegerIn(const nlohmann::json& j, long long lo, long long hi, long long& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<unsigned long long>();
        // A negative hi must be ruled out before the cast, which would turn it into a huge bound.
        // Comparing as unsigned also keeps values above the long long range from wrapping to
        // negative ones.
        if (hi < 0 || v > static_cast<unsigned long long>(hi)) return false;
        out = static_cast<long long>(v);
        return out >= lo;
    }
    if (!j.is_number_integer()) return false;
    const auto v = j.get<long long>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string JsonExcerpt(const nlohmann::json& j) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        const auto replace = Json::error_handler_t::replace;  // a cut may split a UTF-8 sequence
        // With the replace handler dump substitutes invalid bytes; the default handler would throw
        // on them.
        if (s.size() <= 40) return j.dump(-1, ' ', false, replace);
        // A string of 41 bytes shows its first 32 and then "... (41 characters)".
        return Json(s.substr(0, 32)).dump(-1, ' ', false, replace) + "... (" + std::to_string(s.size()) +
               " characters)";
    }
    if (j.is_array() || j.is_object()) {
        std::string d = j.dump();
        return d.size() <= 40 ? d : std::string(j.is_array() ? "a list" : "an object") + " of " +
                                        std::to_string(j.size()) + " items";
    }
    return Shorten(j.dump(), 40);
}

namespace {
constexpr size_t kShownTextLength = 48;
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}
}  // namespace

std::string ShortText(const std::string& text) {
    if (text.size() <= kShownTextLength) return Printable(text);
    return Printable(std::string_view(text).substr(0, kShownTextLength)) + "... (" + std::to_string(text.size()) +
           " characters)";
}

std::string QuotedText(const std::string& text) {
    if (text.size() <= kShownTextLength) return "'" + Printable(text) + "'";
    return "'" + Printable(std::string_view(text).substr(0, kShownTextLength)) + "...' (" +
           std::to_string(text.size()) + " characters)";
}

}  // namespace engine
