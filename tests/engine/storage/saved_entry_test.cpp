// The saved entries' binary form: what the writer lays down, and what the reader accepts and refuses.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "engine/storage/saved_entry.h"
#include "nrbf_stream_builder.h"

using namespace engine::nrbf;
using nrbf_test::BuildDictionary;
using nrbf_test::DictionaryLayout;
using nrbf_test::StreamBuilder;
using storage_test::Book;
using storage_test::Books;
using storage_test::BooksOf;
using storage_test::kBook;
using storage_test::kShelf;
using storage_test::Shelf;

namespace {

Books SampleRecords(int count) {
    Books r;
    // Keys out of numeric order: the dictionary keeps insertion order, not sorted order.
    for (int i = 0; i < count; ++i) {
        const std::int32_t id = i % 2 == 0 ? 500 - i : -i;
        r.push_back({id, i % 2 == 0, i % 3 == 0, i * 11, i * 13, i, i % 4});
    }
    return r;
}

std::string ErrorOf(const std::vector<std::uint8_t>& bytes, EntryShape shape) {
    ReadError e;
    auto r = Decode(bytes, shape, &e);
    return r ? std::string("accepted") : e.message;
}

}  // namespace

TEST(SavedEntryFormat, EveryEntryShapeRoundTrips) {
    const std::vector<Entry> cases = {
        Entry(true),
        Entry(false),
        Entry(std::int32_t{0}),
        Entry(std::int32_t{3}),
        Entry(std::numeric_limits<std::int32_t>::min()),
        Entry(std::numeric_limits<std::int32_t>::max()),
        Shelf({}),
        Shelf(SampleRecords(1)),
        Shelf(SampleRecords(2)),
        Shelf(SampleRecords(300)),
        Shelf({{std::numeric_limits<std::int32_t>::min(), true, true, -1, std::numeric_limits<std::int32_t>::max(),
                -7, 3}}),
    };
    for (const Entry& e : cases) {
        const auto bytes = Encode(e);
        ReadError error;
        auto back = Decode(bytes, kBook, &error);
        ASSERT_TRUE(back) << KindName(KindOf(e)) << ": " << error.ToString();
        EXPECT_EQ(*back, e) << KindName(KindOf(e));
        EXPECT_TRUE(Decode(bytes, ShapeOf(e), nullptr));
    }
}

// These are the bytes the reference serializer writes for a boxed true and a boxed 42.
TEST(SavedEntryFormat, BoxedValuesMatchTheReferenceSerializerByteForByte) {
    // The expected bytes are spelled out instead of being made with StreamBuilder, so a mistake
    // shared by the writer and the builder would still show.
    const std::vector<std::uint8_t> boxedTrue = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x04, 0x01, 0x00, 0x00, 0x00, 0x0E, 'S',  'y',  's',  't',  'e',
        'm',  '.',  'B',  'o',  'o',  'l',  'e',  'a',  'n',  0x01, 0x00, 0x00, 0x00, 0x07,
        'm',  '_',  'v',  'a',  'l',  'u',  'e',  0x00, 0x01, 0x01, 0x0B};
    const std::vector<std::uint8_t> boxed42 = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x04, 0x01, 0x00, 0x00, 0x00, 0x0C, 'S',  'y',  's',  't',  'e',
        'm',  '.',  'I',  'n',  't',  '3',  '2',  0x01, 0x00, 0x00, 0x00, 0x07, 'm',  '_',
        'v',  'a',  'l',  'u',  'e',  0x00, 0x08, 0x2A, 0x00, 0x00, 0x00, 0x0B};
    EXPECT_EQ(Encode(Entry(true)), boxedTrue);
    EXPECT_EQ(Encode(Entry(std::int32_t{42})), boxed42);
}

// The writer's dictionary is the layout built record by record from the format's description:
// header, library, dictionary (Version, Comparer, HashSize, KeyValuePairs), comparer, pair array
// with inline pairs, the records (metadata once, then reused by id), message end.
TEST(SavedEntryFormat, DictionaryLayoutIsTheReferenceLayout) {
    for (int n : {0, 1, 2}) {
        const auto records = SampleRecords(n);
        EXPECT_EQ(Encode(Shelf(records)), BuildDictionary(records, {})) << n << " records";
    }
}

// The layer knows a record only by its schema: a class of another shape (a flag first, the key
// last) is written as the reference layout of that class and read back only as that class.
TEST(SavedEntryFormat, ARecordClassOfAnotherShapeIsWrittenAndReadByItsSchema) {
    static constexpr RecordField kFields[] = {{"lit", FieldType::Boolean}, {"lumens", FieldType::Int32},
                                              {"lampId", FieldType::Int32}};
    static constexpr RecordSchema kLamp{.className = "Street.Lamp",
                                        .library = "Street, Version=0.9.0.0, Culture=neutral, PublicKeyToken=null",
                                        .fields = kFields,
                                        .keyField = 2};
    const RecordDictionary lamps{&kLamp, {{{1, 800, 12}}, {{0, -1, -4}}, {{1, 0, 7}}}};
    const auto bytes = Encode(Entry(lamps));
    EXPECT_EQ(bytes, BuildDictionary(lamps, {}));
    for (const DictionaryLayout& layout : {DictionaryLayout{}, DictionaryLayout{.memberTypes = false, .inlineRecords = true}}) {
        ReadError error;
        auto back = Decode(BuildDictionary(lamps, layout), EntryShape::Dictionary(kLamp), &error);
        ASSERT_TRUE(back) << layout.label << ": " << error.ToString();
        EXPECT_EQ(std::get<RecordDictionary>(*back), lamps) << layout.label;
    }
    EXPECT_NE(ErrorOf(bytes, kShelf).find("unexpected member 'lit'"), std::string::npos) << ErrorOf(bytes, kShelf);
    EXPECT_NE(ErrorOf(Encode(Shelf(SampleRecords(1))), EntryShape::Dictionary(kLamp)).find("unexpected member 'id'"),
              std::string::npos);

    // A key that repeats, a record short of a value, a class whose key is no Int32 or that is not
    // named at all: the writer refuses each, naming it.
    static constexpr RecordSchema kFlagKeyed{.className = "Street.Lamp", .library = kLamp.library,
                                             .fields = kFields, .keyField = 0};
    const struct {
        RecordDictionary dictionary;
        const char* reason;
    } refused[] = {
        {{&kLamp, {{{1, 800, 12}}, {{0, 5, 12}}}}, "lampId 12 appears twice"},
        {{&kLamp, {{{1, 800, 12}}, {{0, 5}}}}, "record 1 has 2 values for the 3 fields of Street.Lamp"},
        {{&kFlagKeyed, {{{1, 800, 12}}}}, "has no Int32 key field"},
        {{nullptr, {}}, "names no record class"},
    };
    for (const auto& c : refused) {
        try {
            Encode(Entry(c.dictionary));
            ADD_FAILURE() << c.reason << ": written";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(SavedEntryFormat, WriterRefusesRepeatedIds) {
    Books records = SampleRecords(3);
    records.push_back(records[1]);
    EXPECT_EQ(FindDuplicateKey(storage_test::ToDictionary(records)), records[1].id);
    EXPECT_THROW(Encode(Shelf(records)), std::invalid_argument);
}

// Other conforming writers order and encode records differently; each layout reads as the same
// dictionary, in the same order.
TEST(SavedEntryFormat, ReaderAcceptsEveryConformingLayout) {
    const auto records = SampleRecords(4);
    const DictionaryLayout layouts[] = {
        {.label = "reference"},
        {.label = "no member types", .memberTypes = false},
        {.label = "records inline in the pairs", .inlineRecords = true},
        {.label = "no member types, inline", .memberTypes = false, .inlineRecords = true},
        {.label = "records before the dictionary (backward references)", .recordsBeforeDictionary = true},
        {.label = "pairs as ArraySingleObject", .arraySingleObject = true},
        {.label = "null comparer", .nullComparer = true},
        {.label = "library record inside the array", .libraryLate = true},
        {.label = "large hash size", .hashSize = 0x7FFFFFFF},
    };
    for (const auto& layout : layouts) {
        ReadError error;
        auto entry = Decode(BuildDictionary(records, layout), kShelf, &error);
        ASSERT_TRUE(entry) << layout.label << ": " << error.ToString();
        EXPECT_EQ(BooksOf(*entry), records) << layout.label;
    }
}

TEST(SavedEntryFormat, EmptyDictionaryWithAPairArrayOfLengthZero) {
    for (std::int32_t hashSize : {0, 3}) {
        DictionaryLayout layout{.emptyPairArray = true, .hashSize = hashSize};
        for (bool arraySingleObject : {false, true}) {
            layout.arraySingleObject = arraySingleObject;
            ReadError error;
            auto entry = Decode(BuildDictionary(Books{}, layout), kShelf, &error);
            ASSERT_TRUE(entry) << hashSize << ": " << error.ToString();
            EXPECT_TRUE(BooksOf(*entry).empty());
        }
    }
}

TEST(SavedEntryFormat, KindIsToldByTheRootAndAWrongKindIsRefused) {
    const auto shelf = Encode(Shelf(SampleRecords(2)));
    const auto flag = Encode(Entry(true));
    const auto count = Encode(Entry(std::int32_t{5}));
    EXPECT_EQ(KindOf(*Decode(shelf, kBook, nullptr)), EntryKind::Records);
    EXPECT_EQ(KindOf(*Decode(flag, kBook, nullptr)), EntryKind::Bool);
    EXPECT_EQ(KindOf(*Decode(count, kBook, nullptr)), EntryKind::Int);
    EXPECT_NE(ErrorOf(flag, kShelf).find("expected a dictionary"), std::string::npos);
    EXPECT_NE(ErrorOf(shelf, EntryShape::Int()).find("expected a boxed System.Int32"), std::string::npos);
    EXPECT_NE(ErrorOf(count, EntryShape::Bool()).find("expected a boxed System.Boolean"), std::string::npos);
}

// Streams that parse as the format but are not a sound entry: each is refused with a reason.
TEST(SavedEntryFormat, WrongShapesAreRefusedWithAReason) {
    const auto records = SampleRecords(2);
    // Renames a member (a whole length-prefixed name) or a part of a type name inside a reference
    // stream; the same length keeps the stream well formed.
    auto renamed = [&](std::string_view from, std::string_view to, bool wholeName = true) {
        auto bytes = BuildDictionary(records, {});
        std::string s(bytes.begin(), bytes.end());
        const std::string prefix = wholeName ? std::string(1, static_cast<char>(from.size())) : "";
        s.replace(s.find(prefix + std::string(from)), prefix.size() + from.size(), prefix + std::string(to));
        return std::vector<std::uint8_t>(s.begin(), s.end());
    };
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"record member renamed", renamed("stars", "starz"), "unexpected member 'starz'"},
        {"pair member renamed", renamed("value", "valuf"), "unexpected member 'valuf'"},
        {"dictionary member renamed", renamed("Version", "Versiom"), "unexpected member 'Versiom'"},
        {"dictionary of another key type",
         renamed("System.Collections.Generic.Dictionary`2[[System.Int32",
                 "System.Collections.Generic.Dictionary`2[[System.Int64", false),
         "expected a dictionary with Int32 keys"},
        {"repeated key", BuildDictionary(Books{records[0], records[0]}, {}), "repeats the key"},
        {"key is not the record's id", BuildDictionary(records, {.lastKeyShift = 1}), "has id"},
        {"hash size without pairs", BuildDictionary(Books{}, {.hashSize = 7}), "HashSize 7 but no pairs"},
        {"pairs with hash size 0", BuildDictionary(records, {.hashSize = 0}), "HashSize 0 but 2 pairs"},
        {"negative hash size", BuildDictionary(Books{}, {.hashSize = -2}), "negative"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.bytes, kShelf);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.label << ": " << error;
    }
}

TEST(SavedEntryFormat, NullPairValueIsRefused) {
    StreamBuilder b;
    b.Header(1);
    b.U8(4)
        .I32(1)
        .Str(nrbf_test::DictionaryName(kBook))
        .I32(4)
        .Str("Version")
        .Str("Comparer")
        .Str("HashSize")
        .Str("KeyValuePairs");
    b.U8(0).U8(2).U8(0).U8(2).U8(8).U8(8).I32(1).Null().I32(3).Ref(4);
    b.U8(16).I32(4).I32(1);
    b.U8(2).I32(5).Str(nrbf_test::PairName(kBook)).I32(2).Str("key").Str("value").BoxedInt(3).Null();
    b.End();
    const std::string error = ErrorOf(b.bytes, kShelf);
    EXPECT_NE(error.find("value is null"), std::string::npos) << error;
}

// Every proper prefix of a valid stream is refused, without a crash and with a reason.
TEST(SavedEntryFormat, TruncationAtEveryOffsetIsRefused) {
    const std::vector<std::vector<std::uint8_t>> streams = {
        Encode(Shelf(SampleRecords(3))),
        Encode(Shelf({})),
        Encode(Entry(true)),
        Encode(Entry(std::int32_t{-9})),
        BuildDictionary(SampleRecords(3), {.memberTypes = false, .inlineRecords = true}),
        BuildDictionary(SampleRecords(2), {.recordsBeforeDictionary = true}),
    };
    for (const auto& full : streams) {
        for (std::size_t n = 0; n < full.size(); ++n) {
            std::vector<std::uint8_t> prefix(full.begin(), full.begin() + n);
            ReadError error;
            EXPECT_FALSE(Decode(prefix, kBook, &error)) << "prefix of " << n << " bytes was accepted";
            EXPECT_FALSE(error.message.empty());
            EXPECT_LE(error.offset, n);
        }
    }
}
