/*
 * Turns an entry's bytes into a short text of CRC-32 values and reads that text back. Format
 * writes a header, one or two crc32 lines and a check line over all before it; Read takes the same
 * layout apart, and Matches compares the CRC of some bytes with the values read. Writer and reader
 * share the header, the keywords and the eight-digit width, so changing any of them makes sidecars
 * already on disk unusable.
 */
#include "engine/storage/entry_digest.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "engine/storage/durable_file.h"

namespace engine {

namespace {

constexpr const char* kHeader = "nilo saved entry digest\n";
// The longest text Format makes is 69 bytes: a 24-byte header and three 15-byte lines.
constexpr std::size_t kMaxSidecarBytes = 512;

std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Bits leave at the low end, and the polynomial is mixed in when a 1 drops out. For i =
        // 128, seven plain shifts leave 1, and the eighth step gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

std::uint32_t Crc32Of(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = MakeTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string Hex(std::uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

// "KEYWORD xxxxxxxx\n" at `at`; advances past it.
bool ReadLine(const std::string& text, std::size_t& at, const std::string& keyword, std::uint32_t& value) {
    const std::string prefix = keyword + " ";
    if (text.compare(at, prefix.size(), prefix) != 0) return false;
    const std::size_t digits = at + prefix.size();
    // The 9 is eight digits plus the newline. For "crc32 0000001a\n" at 0, digits is 6, the
    // newline is at 14 and `at` becomes 15.
    if (digits + 9 > text.size() || text[digits + 8] != '\n') return false;
    auto [end, ec] = std::from_chars(text.data() + digits, text.data() + digits + 8, value, 16);
    // A non-hex character stops the parse early, so the end must match too. A failure leaves `at`
    // unmoved, which lets Read try "check" on the same line.
    if (ec != std::errc() || end != text.data() + digits + 8) return false;
    at = digits + 9;
    return true;
}

}  // namespace

std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
    return Crc32Of(bytes.data(), bytes.size());
}

std::filesystem::path EntryDigests::SidecarPath(const std::filesystem::path& entry) {
    std::filesystem::path p = entry;
    p += ".digest";
    return p;
}

std::vector<std::uint8_t> EntryDigests::Format(const std::vector<std::uint8_t>& bytes,
                                               const std::vector<std::uint8_t>* previous) {
    std::string text = kHeader;
    text += "crc32 " + Hex(Crc32(bytes)) + "\n";
    if (previous) text += "crc32 " + Hex(Crc32(*previous)) + "\n";
    // The sidecar's own check: a damaged sidecar must not make a good entry look damaged.
    text += "check " + Hex(Crc32Of(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) + "\n";
    return {text.begin(), text.end()};
}

std::optional<EntryDigests> EntryDigests::Read(const std::filesystem::path& entry, std::string* problem) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    const FileReadStatus status = ReadRegularFile(SidecarPath(entry), kMaxSidecarBytes, bytes, error);
    // `problem` stays untouched here, so a caller can tell an absent sidecar from an unusable one.
    if (status == FileReadStatus::Missing) return std::nullopt;
    auto unusable = [&](const std::string& why) -> std::optional<EntryDigests> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (status != FileReadStatus::Ok) return unusable(error);
    const std::string text(bytes.begin(), bytes.end());
    const std::string where = "'" + SidecarPath(entry).string() + "'";
    if (text.rfind(kHeader, 0) != 0) return unusable(where + " is not a digest file");
    EntryDigests d;
    std::size_t at = std::string(kHeader).size();
    std::uint32_t value = 0;
    while (d.digests_.size() < 2 && ReadLine(text, at, "crc32", value)) d.digests_.push_back(value);
    // Taken before the check line is read, because ReadLine moves `at` past it and the check does
    // not cover itself.
    const std::size_t checked = at;
    std::uint32_t check = 0;
    if (d.digests_.empty() || !ReadLine(text, at, "check", check) || at != text.size() ||
        check != Crc32Of(bytes.data(), checked))
        return unusable(where + " is damaged");
    return d;
}

bool EntryDigests::Matches(const std::vector<std::uint8_t>& bytes) const {
    return std::find(digests_.begin(), digests_.end(), Crc32(bytes)) != digests_.end();
}

}  // namespace engine
