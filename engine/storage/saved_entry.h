#pragma once
// The three kinds of saved-game entry and their binary form: a bool, a 32-bit integer, and a
// dictionary of 32-bit keys to records of one class (record_schema.h), each written the way the
// .NET reference serializer lays the same value out, so any reader of that format reads it back.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/nrbf_document.h"
#include "engine/storage/record_schema.h"

namespace engine::nrbf {

enum class EntryKind { Bool, Int, Records };
using Entry = std::variant<bool, std::int32_t, RecordDictionary>;

EntryKind KindOf(const Entry& entry);
std::string_view KindName(EntryKind kind);  // "bool", "int", "records"

// What a stream must hold to be read as an entry: its kind and, for a dictionary, the class of
// its records.
struct EntryShape {
    EntryKind kind = EntryKind::Bool;
    const RecordSchema* records = nullptr;  // set for EntryKind::Records only

    static EntryShape Bool() { return {EntryKind::Bool, nullptr}; }
    static EntryShape Int() { return {EntryKind::Int, nullptr}; }
    static EntryShape Dictionary(const RecordSchema& records) { return {EntryKind::Records, &records}; }
};
EntryShape ShapeOf(const Entry& entry);

// The first key that repeats an earlier one, if any: such a list is no dictionary.
std::optional<std::int32_t> FindDuplicateKey(const RecordDictionary& dictionary);

// Encodes an entry. A dictionary with a repeated key, without a schema, or with a record that does
// not have one value per field is a caller's error: std::invalid_argument.
std::vector<std::uint8_t> Encode(const Entry& entry);

// Decodes a stream of any of the three kinds, told apart by the root object's type; a dictionary
// is read as records of `records`.
std::optional<Entry> Decode(std::span<const std::uint8_t> bytes, const RecordSchema& records, ReadError* error);
// Decodes a stream that must have the given shape; another kind is reported as a wrong shape.
std::optional<Entry> Decode(std::span<const std::uint8_t> bytes, EntryShape expected, ReadError* error);

}  // namespace engine::nrbf
