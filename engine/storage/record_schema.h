#pragma once
// The class that a saved dictionary's records are written as: its name and library as the stream
// spells them, and its fields in the order they are written. The store knows a record only through
// its schema; the game describes its own (a constexpr table beside the game's record type).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// The primitive types a record field can hold.
enum class FieldType : std::uint8_t { Boolean, Int32 };

struct RecordField {
    std::string_view name;  // the member name inside the stream
    FieldType type;
};

struct RecordSchema {
    std::string_view className;  // e.g. "Game.Scores"
    std::string_view library;    // the full name of the library that class is in
    std::span<const RecordField> fields;
    std::size_t keyField = 0;  // an Int32 field that is also the record's key in the dictionary

    std::string_view KeyName() const { return fields[keyField].name; }
};

// One record: a value for each field of its schema, in the schema's order (a Boolean is 0 or 1).
struct Record {
    std::vector<std::int32_t> values;

    friend bool operator==(const Record&, const Record&) = default;
};

// A dictionary of records of one class keyed by the schema's key field, in enumeration (insertion)
// order; keys are unique.
struct RecordDictionary {
    const RecordSchema* schema = nullptr;
    std::vector<Record> records;

    std::int32_t KeyOf(std::size_t index) const { return records[index].values[schema->keyField]; }

    // Two dictionaries are equal when they hold the same records of the same class.
    friend bool operator==(const RecordDictionary& a, const RecordDictionary& b) {
        const bool sameClass = a.schema == b.schema ||
                               (a.schema && b.schema && a.schema->className == b.schema->className);
        return sameClass && a.records == b.records;
    }
};

}  // namespace engine::nrbf
