#pragma once
// The three kinds of saved-game entry and their binary form: a bool, a 32-bit integer, and the
// per-level progress dictionary (32-bit keys to level records), each written the way the .NET
// reference serializer lays the same value out, so any reader of that format reads it back.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/nrbf_document.h"

namespace engine::nrbf {

// One level's saved progress. The member names are the field names inside the stream.
struct LevelRecord {
    std::int32_t id = 0;  // also the record's key in the dictionary
    bool isOpen = false;
    bool isCompleted = false;
    std::int32_t collectablesCount = 0;
    std::int32_t maxCollectablesCount = 0;
    std::int32_t attempts = 0;
    std::int32_t highScore = 0;

    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

// The dictionary in enumeration (insertion) order; ids are unique.
using LevelRecords = std::vector<LevelRecord>;

enum class EntryKind { Bool, Int, Levels };
using Entry = std::variant<bool, std::int32_t, LevelRecords>;

EntryKind KindOf(const Entry& entry);
std::string_view KindName(EntryKind kind);  // "bool", "int", "levels"

// The names written into the stream for the record type and its library. Readers match the
// dictionary and pair types by their system names and the record by its members, not by these.
inline constexpr std::string_view kLevelRecordClass = "Nilo.LevelParameters";
inline constexpr std::string_view kLevelRecordLibrary =
    "Nilo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The id of the first record whose id repeats an earlier one, if any: such a list is no dictionary.
std::optional<std::int32_t> FindDuplicateId(const LevelRecords& records);

// Encodes an entry. Levels with a repeated id are a caller's error: std::invalid_argument.
std::vector<std::uint8_t> Encode(const Entry& entry);

// Decodes a stream of any of the three kinds, told apart by the root object's type.
std::optional<Entry> Decode(std::span<const std::uint8_t> bytes, ReadError* error);
// Decodes a stream that must hold the given kind; another kind is reported as a wrong shape.
std::optional<Entry> Decode(std::span<const std::uint8_t> bytes, EntryKind expected, ReadError* error);

}  // namespace engine::nrbf
