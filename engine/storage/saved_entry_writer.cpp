// Writes entries in the reference serializer's layout: a header, the libraries, the root object,
// then every object the root refers to, each class's metadata written once and reused by id.
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/storage/byte_writer.h"
#include "engine/storage/saved_entry.h"
#include "engine/storage/saved_entry_names.h"

namespace engine::nrbf {

namespace {

// Ids are handed out in order: 1 for the root, 2 for the library, 3 for the comparer, 4 for the
// pairs array, then the pairs from 5 and the records after them. References are written before
// their targets, so these numbers must be fixed in advance.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// Must come first in the stream. It names the root's id, which has to match the id that the root
// object is written with.
void Header(ByteWriter& w) {
    w.U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    w.I32(kRootId);
    w.I32(-1);  // header id: no remoting headers
    w.I32(1);   // format version 1.0
    w.I32(0);
}

// A boxed primitive at the root is a system class with the single member "m_value".
void BoxedRoot(ByteWriter& w, std::string_view typeName, PrimitiveType type) {
    // Writes the class metadata and stops before the value. The caller must add the value in the
    // form `type` declares and then the end record, as Encode does.
    w.U8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    w.I32(kRootId);
    w.String(typeName);
    w.I32(1);
    w.String(names::kBoxedValueMember);
    w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    w.U8(static_cast<std::uint8_t>(type));
}

// The hash size the dictionary reports: a prime bucket count that holds every pair, as the
// reference implementation's own is. Readers only use it as a capacity hint.
std::int32_t HashSizeFor(std::size_t count) {
    // Zero goes with the missing pairs member of an empty dictionary; the reader refuses a
    // positive size without pairs, and pairs with size 0.
    if (count == 0) return 0;
    auto isPrime = [](std::size_t n) {
        // Trial division up to the square root is enough, since a composite number has a divisor
        // no larger than that.
        for (std::size_t d = 2; d * d <= n; ++d)
            if (n % d == 0) return false;
        return n >= 2;
    };
    // The search starts at 3 or at the count, whichever is larger, and goes up to the next prime:
    // 1 gives 3, 4 gives 5, 8 gives 11.
    std::size_t n = count < 3 ? 3 : count;
    while (!isPrime(n)) ++n;
    return static_cast<std::int32_t>(n);
}

// The declared type must agree with what WriteField writes: one byte for a Boolean, four for an
// Int32. A mismatch would shift the bytes that follow.
PrimitiveType PrimitiveOf(FieldType type) {
    return type == FieldType::Boolean ? PrimitiveType::Boolean : PrimitiveType::Int32;
}

// A nonzero value counts as true and is stored as 1, so a Boolean field holding 7 reads back as 1.
void WriteField(ByteWriter& w, FieldType type, std::int32_t value) {
    if (type == FieldType::Boolean) w.U8(value != 0 ? 1 : 0);
    else w.I32(value);
}

// Relies on ProblemOf having passed: the schema is dereferenced and each record's values are
// indexed by field without further checks. Objects follow in id order after the root: comparer,
// pairs array, records.
void WriteDictionary(ByteWriter& w, const RecordDictionary& dictionary) {
    const RecordSchema& schema = *dictionary.schema;
    const auto& records = dictionary.records;
    const auto count = static_cast<std::int32_t>(records.size());
    const auto fieldCount = static_cast<std::int32_t>(schema.fields.size());
    const std::int32_t comparerId = 3;
    const std::int32_t pairsId = 4;
    const std::int32_t firstPairId = 5;
    // With 3 records the pairs get ids 5, 6 and 7 and the records 8, 9 and 10, so the two ranges
    // cannot overlap.
    const std::int32_t firstRecordId = firstPairId + count;

    Header(w);
    w.U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    w.I32(kLibraryId);
    w.String(schema.library);

    // The dictionary. An empty one has no bucket array and so, like the reference serializer's,
    // no key-value pairs member.
    const bool hasPairs = count > 0;
    w.U8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    w.I32(kRootId);
    w.String(names::Dictionary(schema));
    // This count must equal the number of names, of type bytes and of values below; that is why
    // `hasPairs` guards the fourth member in four further places.
    w.I32(hasPairs ? 4 : 3);
    w.String("Version");
    w.String("Comparer");
    w.String("HashSize");
    if (hasPairs) w.String("KeyValuePairs");
    // Type bytes for the members come first, as one block in the order of the names. The details
    // follow as a second block: a primitive type for Primitive, a class name for SystemClass.
    w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    w.U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
    w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    if (hasPairs) w.U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
    w.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    w.String(names::Comparer());
    w.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    if (hasPairs) w.String(names::Pair(schema) + "[]");
    // Member values start here, again in the order of the names. For 3 records that is version 3,
    // a reference to id 3, hash size 3 and a reference to id 4.
    w.I32(count);  // version: one modification per added pair
    w.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
    w.I32(comparerId);
    w.I32(HashSizeFor(records.size()));
    if (hasPairs) {
        w.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
        w.I32(pairsId);
    }

    // The default comparer of int keys has no state.
    w.U8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    w.I32(comparerId);
    w.String(names::Comparer());
    // No members, so neither names, types nor values follow for this object.
    w.I32(0);

    if (hasPairs) {
        w.U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
        w.I32(pairsId);
        w.U8(static_cast<std::uint8_t>(BinaryArrayType::Single));
        w.I32(1);  // rank
        w.I32(count);
        w.U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
        // The array declares its element type, so the name has no "[]" here, unlike the type of
        // the KeyValuePairs member above.
        w.String(names::Pair(schema));
        // Pairs are value types, so they stand inline in the array; their values are references
        // to the records that follow the array.
        for (std::int32_t i = 0; i < count; ++i) {
            // The first pair carries the member names and types; later ones just point back to it,
            // which spares repeating the strings.
            if (i == 0) {
                w.U8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
                w.I32(firstPairId);
                w.String(names::Pair(schema));
                w.I32(2);
                w.String("key");
                w.String("value");
                w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
                // The record's class belongs to a library, so its detail is a class name plus the
                // library id, where a SystemClass detail is the name alone.
                w.U8(static_cast<std::uint8_t>(BinaryType::Class));
                w.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
                w.String(schema.className);
                w.I32(kLibraryId);
            } else {
                w.U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
                // Two ids: the pair's own, then that of the object whose metadata it reuses.
                w.I32(firstPairId + i);
                w.I32(firstPairId);
            }
            // The key is taken from the record's own key field, so the reader's comparison of the
            // two holds for what is written here.
            w.I32(dictionary.KeyOf(i));
            w.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
            // Pair i refers to record i: of 3 records, pair 2 has id 7 and refers to id 10.
            w.I32(firstRecordId + i);
        }
    }

    // The records: the class's metadata once, with the first, then reused by id.
    for (std::int32_t i = 0; i < count; ++i) {
        if (i == 0) {
            // Unlike the system classes above, this one ends its metadata with a library id, which
            // ties it to the BinaryLibrary record near the start.
            w.U8(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
            w.I32(firstRecordId);
            w.String(schema.className);
            w.I32(fieldCount);
            // The field order fixed here is the order in which the values of each record must
            // follow, including records that reuse this metadata.
            for (const RecordField& f : schema.fields) w.String(f.name);
            for (std::int32_t k = 0; k < fieldCount; ++k) w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
            for (const RecordField& f : schema.fields) w.U8(static_cast<std::uint8_t>(PrimitiveOf(f.type)));
            w.I32(kLibraryId);
        } else {
            w.U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            w.I32(firstRecordId + i);
            w.I32(firstRecordId);
        }
        for (std::int32_t k = 0; k < fieldCount; ++k) WriteField(w, schema.fields[k].type, records[i].values[k]);
    }
    w.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
}

// What makes a dictionary impossible to write, or nothing.
std::optional<std::string> ProblemOf(const RecordDictionary& dictionary) {
    // The order of the checks matters: FindDuplicateKey at the end reads the key field of each
    // record, so the schema, the key index and the value counts have to be proved first.
    const RecordSchema* schema = dictionary.schema;
    if (!schema) return "the dictionary names no record class";
    // The range test comes first, so the field is not indexed with a bad keyField.
    if (schema->keyField >= schema->fields.size() || schema->fields[schema->keyField].type != FieldType::Int32)
        return "the record class " + std::string(schema->className) + " has no Int32 key field";
    for (std::size_t i = 0; i < dictionary.records.size(); ++i)
        if (dictionary.records[i].values.size() != schema->fields.size())
            return "record " + std::to_string(i) + " has " + std::to_string(dictionary.records[i].values.size()) +
                   " values for the " + std::to_string(schema->fields.size()) + " fields of " +
                   std::string(schema->className);
    if (auto dup = FindDuplicateKey(dictionary))
        return std::string(schema->KeyName()) + " " + std::to_string(*dup) + " appears twice";
    return std::nullopt;
}

}  // namespace

EntryKind KindOf(const Entry& entry) {
    if (std::holds_alternative<bool>(entry)) return EntryKind::Bool;
    if (std::holds_alternative<std::int32_t>(entry)) return EntryKind::Int;
    return EntryKind::Records;
}

// The schema pointer is the dictionary's own and may be null. Save calls this after Encode, which
// has thrown by then if it is.
EntryShape ShapeOf(const Entry& entry) {
    if (const auto* dictionary = std::get_if<RecordDictionary>(&entry))
        return {EntryKind::Records, dictionary->schema};
    return {KindOf(entry), nullptr};
}

std::string_view KindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::Bool:
            return "bool";
        case EntryKind::Int:
            return "int";
        case EntryKind::Records:
            return "records";
    }
    return "?";
}

// Gives the first key found to repeat, not the first key that has a twin: 4, 7, 7, 4 gives 7.
std::optional<std::int32_t> FindDuplicateKey(const RecordDictionary& dictionary) {
    std::unordered_set<std::int32_t> seen;
    for (std::size_t i = 0; i < dictionary.records.size(); ++i)
        if (!seen.insert(dictionary.KeyOf(i)).second) return dictionary.KeyOf(i);
    return std::nullopt;
}

// Throws std::invalid_argument for a dictionary that cannot be written. The check runs before its
// first byte is produced, and the buffer is local, so a caller never gets half an entry.
std::vector<std::uint8_t> Encode(const Entry& entry) {
    ByteWriter w;
    if (const bool* b = std::get_if<bool>(&entry)) {
        Header(w);
        BoxedRoot(w, names::kBoolean, PrimitiveType::Boolean);
        w.U8(*b ? 1 : 0);
        w.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
    } else if (const std::int32_t* i = std::get_if<std::int32_t>(&entry)) {
        Header(w);
        BoxedRoot(w, names::kInt32, PrimitiveType::Int32);
        w.I32(*i);
        w.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
    } else {
        const auto& dictionary = std::get<RecordDictionary>(entry);
        if (auto problem = ProblemOf(dictionary)) throw std::invalid_argument(*problem);
        WriteDictionary(w, dictionary);
    }
    return w.Take();
}

}  // namespace engine::nrbf
