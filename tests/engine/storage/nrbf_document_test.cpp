// The format reader on hostile input: every malformed stream is refused with a reason and a byte
// offset, and no length field makes it allocate what the file cannot hold.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "engine/storage/nrbf_document.h"
#include "engine/storage/saved_entry.h"
#include "nrbf_stream_builder.h"

using namespace engine::nrbf;
using nrbf_test::StreamBuilder;

namespace {

// Builds serialized streams byte by byte, most of them broken in one chosen way, and checks that
// the parser refuses each with the expected reason or reads the good ones correctly. Small helpers
// append common records to a stream builder, and the finished bytes go to the parser either
// directly or through a helper that turns the outcome into text. The tables compare part of the
// message, so wording around it may change. Two tests go beyond messages: one repeats the parsing
// in a child process with limited memory, the other feeds in thousands of randomly damaged
// streams. This constant is the largest signed 32-bit length.
constexpr std::int32_t kHuge = 0x7FFFFFFF;

// A boxed Int32 root with one typed member, the smallest useful class record.
StreamBuilder& BoxedIntRecord(StreamBuilder& b, std::int32_t id, std::int32_t value) {
    // The order is fixed by the format: record type, object id, class name, member count, member
    // names, member types, then the values. Returning the builder lets callers keep appending.
    return b.U8(4).I32(id).Str("System.Int32").I32(1).Str("m_value").U8(0).U8(8).I32(value);
}

// A root class whose one Object member is whatever `member` appends.
template <class F>
std::vector<std::uint8_t> RootWithObjectMember(F member) {
    // The member callback may append a broken value or several records. The header names object 1
    // as the root and the holder takes that id, so records inside should use other ids unless a
    // clash is wanted.
    StreamBuilder b;
    b.Header(1).U8(4).I32(1).Str("Holder").I32(1).Str("item").U8(2);
    member(b);
    b.End();
    return b.bytes;
}

// Gives the reason for a refusal, or "accepted" when the stream parses. No expected reason occurs
// in that word, so a stream that is wrongly accepted fails the search and shows up plainly in the
// output.
std::string Refusal(const std::vector<std::uint8_t>& bytes) {
    ReadError e;
    if (ParseDocument(bytes, &e)) return "accepted";
    return e.message;
}

}  // namespace

TEST(NrbfReader, MetadataReuseForwardReferencesAndNullsParse) {
    StreamBuilder b;
    b.Header(1);
    // Root: an object array whose elements reuse one class's metadata, refer forward, and hold
    // null runs of both sizes.
    b.U8(16).I32(1).I32(7);
    b.Ref(20);                                                     // defined after the array
    b.U8(3).I32(10).Str("Point").I32(2).Str("x").Str("y").I32(5);  // library 5 is not known yet
    // This stream also leaves its array unfilled and never defines object 20, but the unknown
    // library has to be reported first, at the record that uses it.
    EXPECT_NE(Refusal(b.End().bytes).find("library id 5 is used before"), std::string::npos);

    StreamBuilder ok;
    ok.Header(1).Library(5, "Shapes");
    // The seven slots are filled by one reference, two inline objects, a run of two nulls, a run
    // of one and a single null: 1 + 2 + 2 + 1 + 1 = 7. Changing any of these means changing the
    // length.
    ok.U8(16).I32(1).I32(7);
    ok.Ref(20);
    ok.U8(3).I32(10).Str("Point").I32(2).Str("x").Str("y").I32(5).BoxedInt(1).BoxedInt(2);
    ok.U8(1).I32(11).I32(10).BoxedInt(3).BoxedInt(4);  // ClassWithId: metadata of 10
    ok.U8(13).U8(2);                                   // two nulls
    ok.U8(14).I32(1);                                  // one more
    ok.Null();
    // The array is full by now, so this record stands at the top level. It resolves the reference
    // in slot 0 and borrows the member names of object 10.
    ok.U8(1).I32(20).I32(10).BoxedInt(5).BoxedInt(6);
    ok.End();
    ReadError error;
    auto doc = ParseDocument(ok.bytes, &error);
    ASSERT_TRUE(doc) << error.ToString();
    const Object& root = doc->Root();
    ASSERT_EQ(root.kind, Object::Kind::Array);
    ASSERT_EQ(root.values.size(), 7u);
    // A reference stays in the array as an id; the object is looked up separately through the
    // document, as done for 20 below.
    EXPECT_EQ(root.values[0].reference, 20);
    // Null runs are spread out into separate values, so an index in the array matches the slot in
    // the stream.
    for (int i = 3; i < 7; ++i) EXPECT_TRUE(root.values[i].IsNull()) << i;
    const Object* reused = doc->Find(11);
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->layout->name, "Point");
    // Object 11 carries values but no names of its own; finding "y" proves that the layout of
    // object 10 was applied in the right order.
    EXPECT_EQ(reused->Member("y")->AsInt32(), 4);
    EXPECT_EQ(doc->Find(20)->Member("x")->AsInt32(), 5);
}

TEST(NrbfReader, MalformedStreamsAreRefusedWithAReason) {
    // Returns a valid stream without its end record, so each case can append one fault and then
    // close it, or leave it open to test the missing end.
    auto boxed = [](std::int32_t v) {
        StreamBuilder b;
        b.Header(1);
        BoxedIntRecord(b, 1, v);
        return b;
    };
    // The label appears when a case fails; the reason is a fragment that must occur somewhere in
    // the message.
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty file", {}, "the file is empty"},
        {"no header", StreamBuilder().U8(4).I32(1).bytes, "instead of a header"},
        {"format version 2.0", StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).End().bytes,
         "unsupported format version 2.0"},
        {"no message end", boxed(1).bytes, "ends without a MessageEnd"},
        {"bytes after the end", boxed(1).End().U8(0).bytes, "1 bytes follow the MessageEnd"},
        {"unknown record type", boxed(1).U8(0x63).End().bytes, "unknown record type 99"},
        {"method call", boxed(1).U8(21).End().bytes, "unexpected record MethodCall"},
        {"primitive array", boxed(1).U8(15).I32(2).I32(1).U8(8).I32(0).End().bytes,
         "unexpected record ArraySinglePrimitive"},
        {"string array", boxed(1).U8(17).I32(2).I32(0).End().bytes, "unexpected record ArraySingleString"},
        {"null at top level", boxed(1).Null().End().bytes, "unexpected record ObjectNull between objects"},
        {"reference at top level", boxed(1).Ref(1).End().bytes,
         "unexpected record MemberReference between objects"},
        {"duplicate object id",
         [&] {
             // A named copy is needed because the helper takes a non-const reference, which cannot
             // bind to a temporary.
             auto b = boxed(1);
             BoxedIntRecord(b, 1, 2);
             return b.End().bytes;
         }(),
         "object id 1 is used twice"},
        {"object id 0",
         [&] {
             // The record is otherwise valid, so the id alone causes the refusal: 0 is reserved
             // for naming no object.
             StreamBuilder b;
             b.Header(1);
             BoxedIntRecord(b, 0, 2);
             return b.End().bytes;
         }(),
         "names no object"},
        {"root never defined",
         [&] {
             // The header promises root 9 while the stream defines just object 1. This can be
             // known only once the whole stream has been read.
             StreamBuilder b;
             b.Header(9);
             BoxedIntRecord(b, 1, 2);
             return b.End().bytes;
         }(),
         "root object 9"},
        {"dangling reference", RootWithObjectMember([](StreamBuilder& b) { b.Ref(77); }),
         "object 77, which the stream never defines"},
        {"reference to id 0", RootWithObjectMember([](StreamBuilder& b) { b.Ref(0); }), "names object 0"},
        {"unknown metadata", RootWithObjectMember([](StreamBuilder& b) { b.U8(1).I32(2).I32(55); }),
         "metadata 55, which no earlier"},
        {"library defined twice", boxed(1).Library(3, "A").Library(3, "B").End().bytes,
         "library id 3 is defined twice"},
        {"boolean value 2",
         [] {
             // Same shape as the boxed integer record, but with a Boolean whose value byte is 2.
             StreamBuilder b;
             b.Header(1).U8(4).I32(1).Str("System.Boolean").I32(1).Str("m_value").U8(0).U8(1).U8(2);
             return b.End().bytes;
         }(),
         "neither 0 nor 1"},
        {"decimal member",
         [] {
             // The value itself is present and readable; the refusal is for the type.
             StreamBuilder b;
             b.Header(1).U8(4).I32(1).Str("X").I32(1).Str("d").U8(0).U8(5).Str("1.5");
             return b.End().bytes;
         }(),
         "primitive type Decimal"},
        {"member named twice",
         [] {
             // Members are looked up by name, so two with the same name would make the lookup
             // ambiguous. The stream has no member values, so the names must be refused as they
             // are read.
             StreamBuilder b;
             b.Header(1).U8(2).I32(1).Str("X").I32(2).Str("a").Str("a");
             return b.End().bytes;
         }(),
         "names member a twice"},
        {"negative member count",
         [] {
             // A negative count has to be caught before it is used as a size, where conversion to
             // an unsigned type would make it enormous.
             StreamBuilder b;
             b.Header(1).U8(2).I32(1).Str("X").I32(-4);
             return b.End().bytes;
         }(),
         "the member count is negative"},
        {"unknown member type",
         [] {
             StreamBuilder b;
             b.Header(1).U8(4).I32(1).Str("X").I32(1).Str("a").U8(9);
             return b.End().bytes;
         }(),
         "member type code 9"},
        {"boxed primitive in a class member",
         [] {
             // The member is declared to hold an object of class Y, and a boxed integer follows in
             // its place. The value is well formed; it just does not match the declaration.
             StreamBuilder b;
             b.Header(1).U8(4).I32(1).Str("X").I32(1).Str("a").U8(3).Str("Y").BoxedInt(1);
             return b.End().bytes;
         }(),
         "boxed primitive stands where"},
        {"two-dimensional array", RootWithObjectMember([](StreamBuilder& b) {
             // One by one with a single null, so the contents would fit; the array's shape is the
             // sole reason to refuse it.
             b.U8(7).I32(2).U8(2).I32(2).I32(1).I32(1).U8(2).Null();
         }),
         "jagged or rectangular"},
        {"rank 2 single array", RootWithObjectMember([](StreamBuilder& b) {
             // The kind byte says a single-dimension array while the rank says 2, so the two
             // fields contradict each other.
             b.U8(7).I32(2).U8(0).I32(2).I32(1).I32(1).U8(2).Null();
         }),
         "array rank 2"},
        {"null run past the array",
         RootWithObjectMember([](StreamBuilder& b) { b.U8(16).I32(2).I32(3).U8(13).U8(4); }),
         "run of 4 nulls does not fit"},
        {"empty null run",
         RootWithObjectMember([](StreamBuilder& b) { b.U8(16).I32(2).I32(3).U8(14).I32(0); }),
         "run of 0 nulls"},
        {"null run as a member", RootWithObjectMember([](StreamBuilder& b) { b.U8(13).U8(1); }),
         "ObjectNullMultiple256 where a value belongs"},
        {"length over 31 bits",
         [] {
             // Lengths carry seven bits a byte, lowest first. Four bytes of 0xFF give 28 set bits
             // and 0x0F adds four more, making 2^32 - 1, too large for a signed 32-bit length.
             // With 0x07 as the last byte the result is 2^31 - 1, which is a legal length.
             StreamBuilder b;
             b.Header(1).U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F);
             return b.End().bytes;
         }(),
         "out of range"},
    };
    for (const auto& c : cases) {
        const std::string refusal = Refusal(c.bytes);
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.label << ": " << refusal;
    }
}

TEST(NrbfReader, NestingIsBounded) {
    auto nested = [](int depth) {
        StreamBuilder b;
        b.Header(1);
        // Each node's one member is the next node, written inline, so depth 2 is a node holding a
        // node holding null. Nothing closes a record explicitly; the null at the end completes the
        // whole chain.
        for (int i = 1; i <= depth; ++i) b.U8(4).I32(i).Str("Node").I32(1).Str("next").U8(2);
        b.Null();
        return b.End().bytes;
    };
    ReadError error;
    // Tests both sides of the limit: the deepest permitted stream parses and one level more does
    // not, so an off-by-one change to the bound fails here.
    EXPECT_TRUE(ParseDocument(nested(kMaxNesting), &error)) << error.ToString();
    EXPECT_NE(Refusal(nested(kMaxNesting + 1)).find("nest deeper than"), std::string::npos);
    // Deep enough to overflow the stack if the bound were missing.
    EXPECT_NE(Refusal(nested(200000)).find("nest deeper than"), std::string::npos);
}

// Length fields of 2^31 - 1 in files of a few dozen bytes. The reader runs in a child process whose
// address space is capped a little above what it uses already: any allocation sized from such a
// field would fail there and the child would not exit cleanly.
TEST(NrbfReader, HugeLengthFieldsAreRefusedWithoutAllocating) {
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"string length",
         StreamBuilder().Header(1).U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).End().bytes,
         "runs past the end"},
        {"member count", StreamBuilder().Header(1).U8(2).I32(1).Str("X").I32(kHuge).End().bytes,
         "the member count 2147483647 is more than"},
        {"object array length",
         RootWithObjectMember([](StreamBuilder& b) { b.U8(16).I32(2).I32(kHuge).U8(14).I32(kHuge); }),
         "the array would hold more values"},
        {"binary array length", RootWithObjectMember([](StreamBuilder& b) {
             // The null run is as long as the array claims to be, so the run fits and cannot be
             // the reason for refusal. A few bytes would otherwise stand for 2147483647 slots,
             // which is why the reader needs a bound on the array's size itself.
             b.U8(7).I32(2).U8(0).I32(1).I32(kHuge).U8(2).U8(14).I32(kHuge);
         }),
         "the array would hold more values"},
        {"class name length",
         StreamBuilder().Header(1).U8(4).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).End().bytes,
         "runs past the end"},
        {"member types", StreamBuilder().Header(1).U8(4).I32(1).Str("X").I32(kHuge).End().bytes, "more than"},
    };
    // The reasons are checked in this process first, where a failure can be reported by label; the
    // child later reports no more than an exit code.
    for (const auto& c : cases) {
        const std::string refusal = Refusal(c.bytes);
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.label << ": " << refusal;
    }

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        // The first number in this file is the size of the process's address space in pages, the
        // same quantity that the limit below restricts.
        std::ifstream("/proc/self/statm") >> pages;
        // Pages times page size gives the bytes in use, and 256u << 20 adds 256 MiB of headroom
        // for ordinary parsing.
        const rlim_t cap =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256u << 20);
        rlimit limit{cap, cap};
        // Exit codes tell the outcomes apart: 3 if the limit could not be set, 1 if a stream was
        // accepted, 0 if all were refused. Leaving with _exit keeps the child from running the
        // remaining tests and the parent's exit handlers.
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        for (const auto& c : cases)
            if (ParseDocument(c.bytes, nullptr)) _exit(1);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the capped reader did not finish cleanly: " << status;
}

// Random damage to valid streams never crashes the reader, and whatever it accepts is well formed.
TEST(NrbfReader, RandomDamageIsHandled) {
    // The fixed seed repeats the same damage on each run with the same standard library calls, so
    // a failure can be reproduced.
    std::mt19937 rng(12345);
    const auto base =
        Encode(storage_test::Shelf({{3, true, false, 1, 2, 3, 1}, {4, false, false, 0, 0, 0, 0}}));
    for (int round = 0; round < 20000; ++round) {
        auto bytes = base;
        // One to four bytes are overwritten. A position may come up twice or receive the value it
        // already had, so some streams stay valid and both outcomes below are allowed.
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        ReadError error;
        if (auto doc = ParseDocument(bytes, &error)) {
            EXPECT_TRUE(doc->Find(doc->rootId));
        } else {
            // The offset may equal the size, which is where reading stops when a stream ends too
            // early.
            EXPECT_LE(error.offset, bytes.size());
        }
        // Runs the same bytes through the typed decoder as well. The result is ignored because
        // damaged data may still decode; the point is that the call returns.
        Decode(bytes, storage_test::kBook, nullptr);
    }
}
