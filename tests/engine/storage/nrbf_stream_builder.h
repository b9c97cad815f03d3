/*
 * StreamBuilder appends primitive values and small records to one byte vector, and BuildDictionary
 * drives it to write an Int32-keyed dictionary of records in the shape a DictionaryLayout asks
 * for. The lambdas inside BuildDictionary share one builder and one set of ids fixed beforehand,
 * so the parts can be written in different orders and still refer to each other. Keys and sizes
 * are not checked, which lets tests also build streams with repeated keys or a contradictory hash
 * size.
 */
#pragma once
// Builds format streams byte by byte, independently of the engine's writer, so reader tests can lay
// records out the ways other conforming writers do and the writer can be checked against it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/saved_entry.h"
#include "sample_records.h"

namespace nrbf_test {

class StreamBuilder {
public:
    StreamBuilder& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Low byte first on any host. The cast to unsigned makes the shifts work on the bit pattern,
    // so -1 becomes FF FF FF FF and 42 becomes 2A 00 00 00.
    StreamBuilder& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length in bytes goes first, seven bits at a time with the low group leading and the high
    // bit meaning that more follows: 200 is written as C8 01. The do-while makes an empty string
    // still write its one zero length byte.
    StreamBuilder& Str(std::string_view s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            bytes.push_back(n ? (b | 0x80) : b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // After record type 0 come the root id, the header id -1 and the format version 1.0 as two
    // integers.
    StreamBuilder& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    StreamBuilder& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    StreamBuilder& Ref(std::int32_t id) { return U8(9).I32(id); }
    StreamBuilder& Null() { return U8(10); }
    // The first 8 is the record type, a primitive that carries its own type, and the second is the
    // type code of Int32. This form is needed where the class record gave no member types.
    StreamBuilder& BoxedInt(std::int32_t v) { return U8(8).U8(8).I32(v); }
    StreamBuilder& BoxedBool(bool v) { return U8(8).U8(1).U8(v ? 1 : 0); }
    StreamBuilder& End() { return U8(11); }

    std::vector<std::uint8_t> bytes;
};

inline const std::string kInt32Name =
    "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline std::string RecordName(const engine::nrbf::RecordSchema& schema) {
    return std::string(schema.className) + ", " + std::string(schema.library);
}
// The double brackets are needed because each type argument is assembly-qualified and its commas
// must not be taken for separators between arguments.
inline std::string DictionaryName(const engine::nrbf::RecordSchema& schema) {
    return "System.Collections.Generic.Dictionary`2[[" + kInt32Name + "],[" + RecordName(schema) + "]]";
}
inline const std::string kComparerName =
    "System.Collections.Generic.GenericEqualityComparer`1[[" + kInt32Name + "]]";
inline std::string PairName(const engine::nrbf::RecordSchema& schema) {
    return "System.Collections.Generic.KeyValuePair`2[[" + kInt32Name + "],[" + RecordName(schema) + "]]";
}

// How a writer may lay out the same dictionary.
struct DictionaryLayout {
    const char* label = "reference";
    bool memberTypes = true;               // class records carry member types
    bool inlineRecords = false;            // records stand inside the pairs instead of after the array
    bool recordsBeforeDictionary = false;  // records come first, the dictionary (the root) after them
    bool arraySingleObject = false;        // pairs as ArraySingleObject instead of BinaryArray
    bool nullComparer = false;
    bool libraryLate = false;     // library record right before its first use, inside the array
    bool emptyPairArray = false;  // an empty dictionary still writes a pairs member (of length 0)
    // Optional, so that an explicit 0 with pairs present differs from a size left unset.
    std::optional<std::int32_t> hashSize = std::nullopt;  // default: 0 for no pairs, else 3
    std::int32_t lastKeyShift = 0;  // added to the last pair's key (a key that is not the id)
};

// Ids follow the engine writer's scheme so that the reference layout is byte-identical to it:
// dictionary 1, library 2, comparer 3, pairs array 4, pairs 5.., records after the pairs.
inline std::vector<std::uint8_t> BuildDictionary(const engine::nrbf::RecordDictionary& dict,
                                                 const DictionaryLayout& l) {
    const engine::nrbf::RecordSchema& schema = *dict.schema;
    const std::string recordClass(schema.className);
    const std::string recordLibrary(schema.library);
    const std::string kDictionaryName = DictionaryName(schema);
    const std::string kPairName = PairName(schema);
    const auto n = static_cast<std::int32_t>(dict.records.size());
    const auto fields = static_cast<std::int32_t>(schema.fields.size());
    // With n = 3 the pairs take ids 5 to 7 and the records 8 to 10. Knowing every id beforehand
    // lets a reference be written ahead of its object.
    const std::int32_t lib = 2, comparer = 3, array = 4, firstPair = 5, firstRecord = 5 + n;
    const bool hasPairs = n > 0 || l.emptyPairArray;
    const std::int32_t hashSize = l.hashSize ? *l.hashSize : (n > 0 ? 3 : 0);
    const auto isBool = [&](std::int32_t k) { return schema.fields[k].type == engine::nrbf::FieldType::Boolean; };
    StreamBuilder b;
    b.Header(1);
    if (!l.libraryLate) b.Library(lib, recordLibrary);

    // Record 0 carries the class metadata and the later ones only point back to its id, so record
    // 0 has to be written first in every layout.
    auto record = [&](std::int32_t i) {
        const auto& values = dict.records[i].values;
        const std::int32_t id = firstRecord + i;
        if (i > 0) {
            b.U8(1).I32(id).I32(firstRecord);
        } else {
            b.U8(l.memberTypes ? 5 : 3).I32(id).Str(recordClass).I32(fields);
            for (const auto& f : schema.fields) b.Str(f.name);
            if (l.memberTypes) {
                // All the kind tags (0 for primitive) come before all the type codes (1 Boolean, 8
                // Int32), hence two loops over the fields.
                for (std::int32_t k = 0; k < fields; ++k) b.U8(0);
                for (std::int32_t k = 0; k < fields; ++k) b.U8(isBool(k) ? 1 : 8);
            }
            b.I32(lib);
        }
        for (std::int32_t k = 0; k < fields; ++k) {
            // With member types declared a value stands bare, one byte for a flag and four for a
            // number; without them each value is boxed with its type.
            if (l.memberTypes && isBool(k)) b.U8(values[k] != 0);
            else if (l.memberTypes) b.I32(values[k]);
            else if (isBool(k)) b.BoxedBool(values[k] != 0);
            else b.BoxedInt(values[k]);
        }
    };
    auto records = [&] {
        for (std::int32_t i = 0; i < n; ++i) record(i);
    };
    auto dictionary = [&] {
        const std::int32_t members = hasPairs ? 4 : 3;
        // Types 4 and 2 are the system class records with and without member types; neither
        // carries a library id, unlike the 5 and 3 used for the game's records.
        b.U8(l.memberTypes ? 4 : 2)
            .I32(1)
            .Str(kDictionaryName)
            .I32(members)
            .Str("Version")
            .Str("Comparer")
            .Str("HashSize");
        if (hasPairs) b.Str("KeyValuePairs");
        if (l.memberTypes) {
            // Tags for Version, Comparer, HashSize and the pairs, where 3 means a system class.
            // The details follow in the same member order: a type code for each primitive, a class
            // name for each class.
            b.U8(0).U8(3).U8(0);
            if (hasPairs) b.U8(3);
            b.U8(8).Str(kComparerName).U8(8);
            if (hasPairs) b.Str(kPairName + "[]");
            b.I32(n);
        } else {
            b.BoxedInt(n);
        }
        if (l.nullComparer)
            b.Null();
        else
            b.Ref(comparer);
        if (l.memberTypes)
            b.I32(hashSize);
        else
            b.BoxedInt(hashSize);
        if (hasPairs) b.Ref(array);
    };
    auto pairs = [&] {
        // A null comparer leaves id 3 unused; the other ids do not move.
        if (!l.nullComparer) b.U8(l.memberTypes ? 4 : 2).I32(comparer).Str(kComparerName).I32(0);
        if (!hasPairs) return;
        if (l.arraySingleObject)
            b.U8(16).I32(array).I32(n);
        else
            b.U8(7).I32(array).U8(0).I32(1).I32(n).U8(3).Str(kPairName);
        for (std::int32_t i = 0; i < n; ++i) {
            // The first pair's metadata names the library id, so this is the last point at which
            // the library can still be introduced.
            if (i == 0 && l.libraryLate) b.Library(lib, recordLibrary);
            if (i > 0) {
                b.U8(1).I32(firstPair + i).I32(firstPair);
            } else if (l.memberTypes) {
                b.U8(4)
                    .I32(firstPair)
                    .Str(kPairName)
                    .I32(2)
                    .Str("key")
                    .Str("value")
                    .U8(0)
                    .U8(4)
                    .U8(8)
                    .Str(recordClass)
                    .I32(lib);
            } else {
                b.U8(2).I32(firstPair).Str(kPairName).I32(2).Str("key").Str("value");
            }
            // Only the pair's key is shifted. The record keeps its own, so the two disagree by
            // lastKeyShift.
            const std::int32_t key = dict.KeyOf(i) + (i == n - 1 ? l.lastKeyShift : 0);
            if (l.memberTypes)
                b.I32(key);
            else
                b.BoxedInt(key);
            if (l.inlineRecords)
                record(i);
            else
                b.Ref(firstRecord + i);
        }
    };
    // Inline records are written by the pairs themselves, so recordsBeforeDictionary has no effect
    // together with inlineRecords.
    if (l.recordsBeforeDictionary && !l.inlineRecords) {
        records();
        dictionary();
        pairs();
    } else {
        dictionary();
        pairs();
        if (!l.inlineRecords) records();
    }
    b.End();
    return b.bytes;
}

inline std::vector<std::uint8_t> BuildDictionary(const storage_test::Books& books, const DictionaryLayout& l) {
    return BuildDictionary(storage_test::ToDictionary(books), l);
}

}  // namespace nrbf_test
