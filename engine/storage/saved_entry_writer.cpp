// Writes entries in the reference serializer's layout: a header, the libraries, the root object,
// then every object the root refers to, each class's metadata written once and reused by id.
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/storage/byte_writer.h"
#include "engine/storage/saved_entry.h"
#include "engine/storage/saved_entry_names.h"

namespace engine::nrbf {

namespace {

// Each id is used once per stream. WriteLevels numbers its other objects from 3 upwards, after
// these two.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// Must be written before any other record. It names the root by id, so the root record has to
// carry kRootId as well.
void Header(ByteWriter& w) {
    w.U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    w.I32(kRootId);
    w.I32(-1);  // header id: no remoting headers
    w.I32(1);   // format version 1.0
    w.I32(0);
}

// A boxed primitive at the root is a system class with the single member "m_value".
void BoxedRoot(ByteWriter& w, std::string_view typeName, PrimitiveType type) {
    // Writes everything up to the value. The caller must append the value next, in the width of
    // `type` (one byte for a Boolean, four for an Int32), and then the message end.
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
    // Zero goes with the missing pairs member: ShapeReader refuses a positive hash size without
    // pairs, and pairs with a hash size of 0.
    if (count == 0) return 0;
    auto isPrime = [](std::size_t n) {
        // Divisors up to the square root are enough: 9 is rejected at d = 3, while 11 passes after
        // 2 and 3.
        for (std::size_t d = 2; d * d <= n; ++d)
            if (n % d == 0) return false;
        return n >= 2;
    };
    // Counts 1 and 2 give 3. A count of 8 steps over 8, 9 and 10 and gives 11.
    std::size_t n = count < 3 ? 3 : count;
    while (!isPrime(n)) ++n;
    return static_cast<std::int32_t>(n);
}

// Ids are handed out before anything is written, so references can point forward. With three
// records the pairs get ids 5 to 7 and the records 8 to 10. The level ids must already be unique,
// which Encode checks.
void WriteLevels(ByteWriter& w, const LevelRecords& records) {
    const auto count = static_cast<std::int32_t>(records.size());
    const std::int32_t comparerId = 3;
    const std::int32_t pairsId = 4;
    const std::int32_t firstPairId = 5;
    const std::int32_t firstRecordId = firstPairId + count;

    Header(w);
    // Comes before the class records that name the library by its id. An empty dictionary gets it
    // too, although no record then uses the id.
    w.U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    w.I32(kLibraryId);
    w.String(kLevelRecordLibrary);

    // The dictionary. An empty one has no bucket array and so, like the reference serializer's,
    // no key-value pairs member.
    const bool hasPairs = count > 0;
    w.U8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    w.I32(kRootId);
    w.String(names::Dictionary());
    // This count, the names, the type bytes, the extra type information and the values must all
    // agree in number and order; a new member has to be added to each.
    w.I32(hasPairs ? 4 : 3);
    w.String("Version");
    w.String("Comparer");
    w.String("HashSize");
    if (hasPairs) w.String("KeyValuePairs");
    w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    w.U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
    w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    if (hasPairs) w.U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
    // After the type bytes comes the extra information for each member in turn: the primitive type
    // for an Int32, the class name for a system class.
    w.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    w.String(names::Comparer());
    w.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    if (hasPairs) w.String(names::Pair() + "[]");
    w.I32(count);  // version: one modification per added pair
    // A forward reference: the comparer's record follows the dictionary.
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
    // With no members, neither type bytes nor values follow.
    w.I32(0);

    if (hasPairs) {
        w.U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
        w.I32(pairsId);
        w.U8(static_cast<std::uint8_t>(BinaryArrayType::Single));
        w.I32(1);  // rank
        w.I32(count);
        w.U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
        w.String(names::Pair());
        // Pairs are value types, so they stand inline in the array; their values are references
        // to the records that follow the array.
        for (std::int32_t i = 0; i < count; ++i) {
            // The first pair carries the full metadata and the later ones name its id instead.
            // With three pairs, ids 6 and 7 both point to 5.
            if (i == 0) {
                w.U8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
                w.I32(firstPairId);
                w.String(names::Pair());
                w.I32(2);
                w.String("key");
                w.String("value");
                w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
                // The record type belongs to a library, so its extra information is a class name
                // and a library id, where a system class has the name alone.
                w.U8(static_cast<std::uint8_t>(BinaryType::Class));
                w.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
                w.String(kLevelRecordClass);
                w.I32(kLibraryId);
            } else {
                w.U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
                w.I32(firstPairId + i);
                w.I32(firstPairId);
            }
            w.I32(records[i].id);
            w.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
            // Pair i refers to record i, so the loop below must write the records in this same
            // order.
            w.I32(firstRecordId + i);
        }
    }

    for (std::int32_t i = 0; i < count; ++i) {
        const LevelRecord& r = records[i];
        if (i == 0) {
            static constexpr std::string_view kMembers[] = {
                "id",       "isOpen",   "isCompleted", "collectablesCount", "maxCollectablesCount",
                "attempts", "highScore"};
            static constexpr PrimitiveType kTypes[] = {
                PrimitiveType::Int32, PrimitiveType::Boolean, PrimitiveType::Boolean, PrimitiveType::Int32,
                PrimitiveType::Int32, PrimitiveType::Int32,   PrimitiveType::Int32};
            w.U8(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
            w.I32(firstRecordId);
            w.String(kLevelRecordClass);
            // Must match the lengths of both tables and the loop over the type bytes below.
            w.I32(7);
            for (auto m : kMembers) w.String(m);
            for (std::size_t k = 0; k < 7; ++k) w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
            for (auto t : kTypes) w.U8(static_cast<std::uint8_t>(t));
            w.I32(kLibraryId);
        } else {
            w.U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            w.I32(firstRecordId + i);
            w.I32(firstRecordId);
        }
        // The values carry no names or tags, so their order must be that of kMembers. Swapping two
        // of the same type would still decode, but into the wrong fields.
        w.I32(r.id);
        w.U8(r.isOpen ? 1 : 0);
        w.U8(r.isCompleted ? 1 : 0);
        w.I32(r.collectablesCount);
        w.I32(r.maxCollectablesCount);
        w.I32(r.attempts);
        w.I32(r.highScore);
    }
    // The parser expects this record last, with nothing after it.
    w.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
}

}  // namespace

// The last alternative is assumed, not tested: a fourth type added to Entry would be reported as
// Levels here.
EntryKind KindOf(const Entry& entry) {
    if (std::holds_alternative<bool>(entry)) return EntryKind::Bool;
    if (std::holds_alternative<std::int32_t>(entry)) return EntryKind::Int;
    return EntryKind::Levels;
}

std::string_view KindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::Bool:
            return "bool";
        case EntryKind::Int:
            return "int";
        case EntryKind::Levels:
            return "levels";
    }
    // Reached only for a value outside the enumeration.
    return "?";
}

// Returns the first repeat met in list order: ids 4, 7, 7, 4 give 7, not 4.
std::optional<std::int32_t> FindDuplicateId(const LevelRecords& records) {
    std::unordered_set<std::int32_t> seen;
    for (const auto& r : records)
        if (!seen.insert(r.id).second) return r.id;
    return std::nullopt;
}

std::vector<std::uint8_t> Encode(const Entry& entry) {
    ByteWriter w;
    // The branch depends on the type held, not on its value, so a stored false or 0 is written
    // like any other.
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
        const auto& records = std::get<LevelRecords>(entry);
        // Checked before anything is written, because a repeated id would become a repeated
        // dictionary key, which Decode rejects.
        if (auto dup = FindDuplicateId(records))
            throw std::invalid_argument("level id " + std::to_string(*dup) + " appears twice");
        WriteLevels(w, records);
    }
    return w.Take();
}

}  // namespace engine::nrbf
