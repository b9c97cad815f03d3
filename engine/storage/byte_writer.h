#pragma once
// Little-endian byte output with the format's length-prefixed strings.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::nrbf {

class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void I32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    // Length as a 7-bit-per-byte variable integer, then the UTF-8 bytes.
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n != 0) b |= 0x80;
            bytes_.push_back(b);
        } while (n != 0);
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine::nrbf
