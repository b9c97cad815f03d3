#pragma once
// A saved entry's digest, kept beside it in a small text file ("NAME.digest"), so that damage the
// .NET layout cannot show (a flipped bit that still decodes, with other content) is found. The
// entry itself stays exactly as the .NET serializer lays it out.
//
// The sidecar lists the CRC-32 of the entry and of its previous copy: it is written just before
// the entry in the same durable step, so whenever a save stops, the entry on disk is one of the
// two. An entry that matches neither is damaged. An entry with no sidecar (older saves, files
// from elsewhere) is read as before; a sidecar that fails its own check counts as none, so damage
// to it never costs the entry.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes);

class EntryDigests {
public:
    static std::filesystem::path SidecarPath(const std::filesystem::path& entry);

    // The sidecar of `entry`; none when there is no usable one (`problem` says why when there is
    // a file that cannot be used).
    static std::optional<EntryDigests> Read(const std::filesystem::path& entry, std::string* problem = nullptr);

    // The sidecar for an entry that now holds `bytes` and whose previous copy holds `previous`.
    static std::vector<std::uint8_t> Format(const std::vector<std::uint8_t>& bytes,
                                            const std::vector<std::uint8_t>* previous);

    // Whether `bytes` is the entry or its previous copy as last saved.
    bool Matches(const std::vector<std::uint8_t>& bytes) const;

private:
    std::vector<std::uint32_t> digests_;
};

}  // namespace engine
