#pragma once
// A strict reader of the .NET Remoting Binary Format into a plain object graph.
//
// The reader only builds data: class records become name/member tables, arrays become value lists,
// nothing a stream names is ever looked up or instantiated. It is written for untrusted files:
// every count is checked against the bytes left before anything is reserved, the total number of
// member and element slots is bounded by the file size, nesting of inline records is bounded, and
// object, metadata and library ids are checked for duplicates and dangling uses.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/storage/nrbf_records.h"

namespace engine::nrbf {

// Where and why a stream was rejected.
struct ReadError {
    std::size_t offset = 0;  // byte offset of the offending field
    std::string message;
    std::string ToString() const;  // "byte 57: ..."
};

// A member or element: null, an inline primitive, or a reference to an object of the document.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;  // for Primitive
    std::uint64_t bits = 0;                    // little-endian value, zero-extended (for Primitive)
    std::int32_t reference = 0;                // object id (for Reference)

    bool IsNull() const { return kind == Kind::Null; }
    bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    bool AsBool() const { return bits != 0; }
};

// The shape of a class record, shared by every record that reuses it by metadata id.
struct ClassLayout {
    std::string name;
    std::vector<std::string> memberNames;
    std::int32_t libraryId = 0;  // 0 for system classes
};

struct Object {
    enum class Kind : std::uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    std::size_t offset = 0;                     // where its record starts
    std::shared_ptr<const ClassLayout> layout;  // for Class
    std::vector<Value> values;                  // members (Class) or elements (Array)
    std::string text;                           // for String

    // The member of that name, or nullptr (classes only).
    const Value* Member(std::string_view name) const;
};

struct Document {
    std::int32_t rootId = 0;
    std::unordered_map<std::int32_t, Object> objects;
    std::unordered_map<std::int32_t, std::string> libraries;

    const Object* Find(std::int32_t id) const;
    const Object& Root() const { return objects.at(rootId); }
};

// Limits that keep hostile input cheap. Inline records nest at most this deep.
inline constexpr int kMaxNesting = 32;

// Parses a whole stream: header first, message end last, nothing after it. Every reference must
// name an object that the stream defines (before or after the reference).
std::optional<Document> ParseDocument(std::span<const std::uint8_t> bytes, ReadError* error);

}  // namespace engine::nrbf
