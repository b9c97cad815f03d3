/*
 * Turns a .NET binary object stream into a Document, a flat map from object id to class, string or
 * array. After the header, Run reads top-level records until MessageEnd. ReadObject handles one
 * record and recurses through ReadValueRecord for the values inside it, so nested objects land in
 * the same map and their holders keep just an id. The read position, slot budget, class metadata
 * and pending references are shared by the whole parse. A broken rule throws a Failure with its
 * byte offset, which ParseDocument turns into a ReadError.
 */
#include "engine/storage/nrbf_document.h"

#include <limits>
#include <unordered_set>
#include <utility>

namespace engine::nrbf {

std::string ReadError::ToString() const {
    return "byte " + std::to_string(offset) + ": " + message;
}

// Names and values are parallel lists, so the index of a name is the index of its value. Strings,
// arrays and absent names give nullptr. ReadClassInfo refuses duplicate names, so at most one can
// match.
const Value* Object::Member(std::string_view name) const {
    if (kind != Kind::Class || !layout) return nullptr;
    for (std::size_t i = 0; i < layout->memberNames.size() && i < values.size(); ++i)
        if (layout->memberNames[i] == name) return &values[i];
    return nullptr;
}

// Resolve has checked the member references and the root id before a Document is handed out, so
// those ids are found here. An id the stream doesn't define gives nullptr.
const Object* Document::Find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

namespace {

// Thrown by Parser::Fail and caught in ParseDocument, so the readers don't have to pass errors
// back up through the recursion.
struct Failure {
    std::size_t offset;
    std::string message;
};

// Names from the stream end up in messages: keep them printable and short.
std::string Printable(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up can't turn negative and index hex
    // out of range. Byte 0x1B comes out as \x1b: 0x1B >> 4 is 1, and 0x1B & 15 is 11, the digit b.
    for (unsigned char c : s.substr(0, 80)) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    if (s.size() > 80) out += "...";
    return out;
}

std::string RecordLabel(std::uint8_t code) {
    auto name = RecordTypeName(code);
    if (name == "unknown") return "unknown record type " + std::to_string(code);
    return "record " + std::string(name);
}

struct MemberType {
    BinaryType binary = BinaryType::Object;
    std::uint8_t primitive = 0;  // for BinaryType::Primitive
};

// What a class record (or a later ClassWithId) needs to read its member values.
struct Metadata {
    // The layout is shared by the instances of the class, and types runs parallel to its
    // memberNames. When hasTypes is false, types is empty and must not be indexed.
    std::shared_ptr<ClassLayout> layout;
    bool hasTypes = false;
    std::vector<MemberType> types;
};

class Parser {
public:
    // The slot budget starts at one slot per byte of input and is spent over the whole parse, not
    // per object.
    explicit Parser(std::span<const std::uint8_t> bytes) : bytes_(bytes), slotBudget_(bytes.size()) {}

    Document Run() {
        ReadHeader();
        for (;;) {
            const std::size_t at = pos_;
            if (Remaining() == 0) Fail(at, "the stream ends without a MessageEnd record");
            const std::uint8_t code = U8();
            switch (static_cast<RecordType>(code)) {
                case RecordType::MessageEnd:
                    // MessageEnd has to be the last byte. References are resolved only at this
                    // point because one may name an object that comes later in the stream.
                    if (Remaining() != 0)
                        Fail(pos_, std::to_string(Remaining()) + " bytes follow the MessageEnd record");
                    Resolve();
                    return std::move(doc_);
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    break;
                default:
                    if (!IsObjectRecord(code))
                        Fail(at, "unexpected " + RecordLabel(code) + " between objects");
                    // Top-level objects count as depth 1. The returned id isn't needed, since the
                    // object is already in doc_.
                    ReadObject(code, at, 1);
            }
        }
    }

private:
    // --- Primitive reads -------------------------------------------------------------------------
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    // Throws out of any depth of nesting. Being noreturn, it lets ReadObject end a case in Fail
    // without returning a value.
    [[noreturn]] void Fail(std::size_t at, std::string message) { throw Failure{at, std::move(message)}; }

    void Need(std::size_t n, const char* what) {
        // pos_ never passes the end, so Remaining can't wrap around. Comparing n with it also
        // avoids the overflow that pos_ + n could have.
        if (Remaining() < n) Fail(pos_, std::string("the data ends inside ") + what);
    }
    std::uint8_t U8(const char* what = "a record") {
        Need(1, what);
        return bytes_[pos_++];
    }
    std::uint64_t Fixed(std::size_t n, const char* what) {
        Need(n, what);
        std::uint64_t v = 0;
        // The lowest byte comes first: 2A 01 gives 0x2A | 0x01 << 8, which is 0x012A or 298. The
        // widening cast comes before the shift, because shifts of 32 and more would not fit an
        // int. n must be at most 8.
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }
    std::int32_t I32(const char* what) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed(4, what)));
    }

    // A count that sizes what follows: never negative, and each counted item needs at least
    // `minBytesEach` bytes, so a count larger than the data left is rejected before any allocation.
    std::size_t Count(const char* what, std::size_t minBytesEach) {
        // The bytes left are divided, rather than n multiplied, so nothing can overflow. With 40
        // bytes left and 1 byte each, a count of 41 is refused. minBytesEach must not be 0.
        const std::size_t at = pos_;
        const std::int32_t n = I32(what);
        if (n < 0) Fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        if (static_cast<std::size_t>(n) > Remaining() / minBytesEach)
            Fail(at, std::string(what) + " " + std::to_string(n) + " is more than the " +
                         std::to_string(Remaining()) + " bytes left could hold");
        return static_cast<std::size_t>(n);
    }

    // Members and elements held in memory stay bounded by the file size; only null runs can name
    // more slots than they take bytes, and a stream full of those is no saved entry of ours.
    void TakeSlots(std::size_t n, std::size_t at, const char* what) {
        // A 100-byte file has 100 slots in total: after a class with 10 members, an array of 91 is
        // refused because 90 are left. Slots must be taken before memory is reserved for them.
        if (n > slotBudget_)
            Fail(at, std::string(what) + " would hold more values than the file's " +
                         std::to_string(bytes_.size()) + " bytes can describe");
        slotBudget_ -= n;
    }

    std::string String(const char* what) {
        const std::size_t at = pos_;
        // The length comes in groups of 7 bits, lowest first, with the top bit set while more
        // follow: 0x96 0x01 gives 0x16 | 1 << 7, which is 22 + 128 = 150 bytes.
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = U8(what);
            // The fifth byte starts at bit 28, so only its low three bits fit a 31-bit length. The
            // mask also refuses another continuation bit, which ends the loop after five bytes at
            // most.
            if (i == 4 && (b & 0xF8) != 0)
                Fail(at, std::string("the length of ") + what + " is out of range");
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > Remaining())
            Fail(at, std::string("the length of ") + what + " (" + std::to_string(length) +
                         " bytes) runs past the end of the data (" + std::to_string(Remaining()) +
                         " bytes left)");
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // Checks the id but does not enter it in the map, which is left to Claim. Negative ids pass.
    std::int32_t ObjectId(const char* what) {
        const std::size_t at = pos_;
        const std::int32_t id = I32(what);
        if (id == 0) Fail(at, std::string(what) + " is 0, which names no object");
        if (doc_.objects.count(id)) Fail(at, "object id " + std::to_string(id) + " is used twice");
        return id;
    }

    // --- Records ---------------------------------------------------------------------------------
    static bool IsObjectRecord(std::uint8_t code) {
        // These are the records that define an object with an id. Nulls, references and boxed
        // primitives define none, so they are refused between objects and handled in
        // ReadValueRecord instead.
        switch (static_cast<RecordType>(code)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySingleObject:
                return true;
            default:
                return false;
        }
    }

    void ReadHeader() {
        if (bytes_.empty()) Fail(0, "the file is empty");
        const std::uint8_t code = U8();
        if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail(0, "not a .NET binary stream: it starts with " + RecordLabel(code) + " instead of a header");
        // Kept because the root id can be checked only at the end of the parse, and the error
        // should then point back to this field.
        rootOffset_ = pos_;
        doc_.rootId = I32("the stream header");
        I32("the stream header");  // header id: unused by plain object streams
        const std::size_t versionAt = pos_;
        const std::int32_t major = I32("the stream header");
        const std::int32_t minor = I32("the stream header");
        if (major != 1 || minor != 0)
            Fail(versionAt,
                 "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }

    void ReadLibrary() {
        const std::size_t at = pos_;
        const std::int32_t id = I32("a library record");
        if (id == 0) Fail(at, "library id 0 is not allowed");
        // Library ids have a map of their own, so the same number may serve as a library id and an
        // object id.
        if (doc_.libraries.count(id)) Fail(at, "library id " + std::to_string(id) + " is defined twice");
        doc_.libraries.emplace(id, String("a library name"));
    }

    std::int32_t LibraryRef() {
        const std::size_t at = pos_;
        const std::int32_t id = I32("a library id");
        if (!doc_.libraries.count(id))
            Fail(at, "library id " + std::to_string(id) + " is used before any library record defines it");
        return id;
    }

    // Leaves the raw bit pattern in bits, zero-extended and unconverted: an Int16 of -1 gives
    // 0xFFFF, and a Double gives its 64 bits. A reader of the value needs type to interpret it.
    Value ReadPrimitive(std::uint8_t code, std::size_t at) {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.type = static_cast<PrimitiveType>(code);
        switch (v.type) {
            case PrimitiveType::Boolean: {
                v.bits = U8("a Boolean value");
                if (v.bits > 1)
                    Fail(pos_ - 1, "Boolean value " + std::to_string(v.bits) + " is neither 0 nor 1");
                break;
            }
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                v.bits = Fixed(1, "a primitive value");
                break;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                v.bits = Fixed(2, "a primitive value");
                break;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                v.bits = Fixed(4, "a primitive value");
                break;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                v.bits = Fixed(8, "a primitive value");
                break;
            // The codes of boxed primitives arrive here unchecked, while those of declared members
            // have already passed ReadAdditionalTypeInfo. Either kind ends here if it has no case
            // above.
            default:
                Fail(at, "primitive type " + std::string(PrimitiveTypeName(code)) + " (" +
                             std::to_string(code) + ") is not used by saved entries");
        }
        return v;
    }

    std::shared_ptr<ClassLayout> ReadClassInfo(std::int32_t& id) {
        id = ObjectId("a class record's object id");
        auto layout = std::make_shared<ClassLayout>();
        layout->name = String("a class name");
        const std::size_t countAt = pos_;
        // A member name takes at least its length byte, hence the minimum of 1.
        const std::size_t count = Count("the member count", 1);
        // This pays for the instance whose values follow in the same record. ClassWithId pays
        // again for each later instance of the class.
        TakeSlots(count, countAt, "the class");
        layout->memberNames.reserve(count);
        std::unordered_set<std::string> seen;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = pos_;
            std::string name = String("a member name");
            if (!seen.insert(name).second)
                Fail(at, "class " + Printable(layout->name) + " names member " + Printable(name) + " twice");
            layout->memberNames.push_back(std::move(name));
        }
        return layout;
    }

    std::vector<MemberType> ReadMemberTypes(std::size_t count) {
        Need(count, "the member types");
        std::vector<MemberType> types(count);
        for (auto& t : types) {
            const std::size_t at = pos_;
            const std::uint8_t code = U8("the member types");
            if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                Fail(at, "member type code " + std::to_string(code) + " is unknown");
            t.binary = static_cast<BinaryType>(code);
        }
        // The stream holds the type codes of all members first and their extra fields after that,
        // so one pass can't read both. For Primitive, Object, Class it has three codes, then a
        // primitive code, nothing for the Object, then a class name and a library id.
        for (auto& t : types) ReadAdditionalTypeInfo(t);
        return types;
    }

    void ReadAdditionalTypeInfo(MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive:
            // Both kinds carry one code byte, which must be consumed to keep the following fields
            // aligned. Only for Primitive does ReadClassBody use it to read a value.
            case BinaryType::PrimitiveArray: {
                const std::size_t at = pos_;
                t.primitive = U8("a member's primitive type");
                if (t.binary == BinaryType::Primitive) {
                    // Checked now so a bad code is reported where it stands, not at the first value.
                    const auto p = static_cast<PrimitiveType>(t.primitive);
                    if (p == PrimitiveType::Null || p == PrimitiveType::String ||
                        PrimitiveTypeName(t.primitive) == "unknown")
                        Fail(at, "primitive type code " + std::to_string(t.primitive) + " is not valid here");
                }
                break;
            }
            case BinaryType::SystemClass:
                // The name is read to get past it and is not kept.
                String("a member's class name");
                break;
            case BinaryType::Class:
                String("a member's class name");
                LibraryRef();
                break;
            default:
                break;
        }
    }

    // Reads one record of any object kind; the id has been checked unused and is claimed at once, so
    // nested records cannot reuse it.
    std::int32_t ReadObject(std::uint8_t code, std::size_t at, int depth) {
        // ReadValueRecord adds 1 for each nested object, so this limit bounds the recursion and
        // with it the stack use.
        if (depth > kMaxNesting)
            Fail(at, "records nest deeper than " + std::to_string(kMaxNesting) + " levels");
        switch (static_cast<RecordType>(code)) {
            case RecordType::ClassWithId: {
                const std::int32_t id = ObjectId("a ClassWithId record's object id");
                const std::size_t metaAt = pos_;
                const std::int32_t metaId = I32("a ClassWithId record");
                auto it = metadata_.find(metaId);
                if (it == metadata_.end())
                    Fail(metaAt, "ClassWithId refers to metadata " + std::to_string(metaId) +
                                     ", which no earlier class record defines");
                // A copy of the pointer, not the iterator, is kept: nested class records may add
                // to metadata_ while the body is read, and a rehash would invalidate the iterator.
                const std::shared_ptr<const Metadata> meta = it->second;
                TakeSlots(meta->layout->memberNames.size(), at, "the class");
                return ReadClassBody(id, at, *meta, depth);
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                const auto type = static_cast<RecordType>(code);
                std::int32_t id = 0;
                auto meta = std::make_shared<Metadata>();
                meta->layout = ReadClassInfo(id);
                meta->hasTypes = type == RecordType::SystemClassWithMembersAndTypes ||
                                 type == RecordType::ClassWithMembersAndTypes;
                // Types, library id and member values follow one another in the stream, so these
                // reads can't change places.
                if (meta->hasTypes) meta->types = ReadMemberTypes(meta->layout->memberNames.size());
                if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes)
                    meta->layout->libraryId = LibraryRef();
                // Registered before the values are read, so that a member can hold another
                // instance of the same class through ClassWithId, as in a linked list. The id was
                // checked as unused, so emplace does insert.
                metadata_.emplace(id, meta);
                return ReadClassBody(id, at, *meta, depth);
            }
            case RecordType::BinaryObjectString: {
                const std::int32_t id = ObjectId("a string record's object id");
                Object& obj = Claim(id, at, Object::Kind::String);
                obj.text = String("a string value");
                return id;
            }
            case RecordType::ArraySingleObject: {
                const std::int32_t id = ObjectId("an array's object id");
                const std::size_t lengthAt = pos_;
                const std::size_t length = ArrayLength();
                return ReadElements(id, at, length, lengthAt, depth);
            }
            case RecordType::BinaryArray:
                return ReadBinaryArray(at, depth);
            default:
                Fail(at, "unexpected " + RecordLabel(code));
        }
    }

    // Array lengths are bounded by the slot budget (in ReadElements) rather than the bytes left:
    // null runs may describe many elements in a few bytes.
    std::size_t ArrayLength() {
        const std::size_t at = pos_;
        const std::int32_t n = I32("an array length");
        if (n < 0) Fail(at, "the array length is negative (" + std::to_string(n) + ")");
        return static_cast<std::size_t>(n);
    }

    std::int32_t ReadBinaryArray(std::size_t at, int depth) {
        const std::int32_t id = ObjectId("an array's object id");
        const std::size_t kindAt = pos_;
        const auto kind = static_cast<BinaryArrayType>(U8("an array record"));
        if (kind != BinaryArrayType::Single && kind != BinaryArrayType::SingleOffset)
            Fail(kindAt, "array kind " + std::to_string(static_cast<int>(kind)) +
                             " (jagged or rectangular) is not used by saved entries");
        const std::size_t rankAt = pos_;
        const std::int32_t rank = I32("an array record");
        if (rank != 1) Fail(rankAt, "array rank " + std::to_string(rank) + " is not 1");
        const std::size_t lengthAt = pos_;
        // The length stands before the lower bound and the element type, so it is read here but
        // charged to the budget only in ReadElements. lengthAt goes along so that an error can
        // point back to it.
        const std::size_t length = ArrayLength();
        if (kind == BinaryArrayType::SingleOffset) {
            const std::size_t boundAt = pos_;
            if (I32("an array record") != 0)
                Fail(boundAt, "arrays with a lower bound other than 0 are not used by saved entries");
        }
        MemberType element;
        const std::size_t typeAt = pos_;
        const std::uint8_t code = U8("an array record");
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            Fail(typeAt, "array element type code " + std::to_string(code) + " is unknown");
        element.binary = static_cast<BinaryType>(code);
        // The element type matters only for getting past its extra fields and refusing primitives.
        // The remaining kinds hold their elements as records, which ReadElements can read without
        // knowing the type.
        ReadAdditionalTypeInfo(element);
        if (element.binary == BinaryType::Primitive)
            Fail(typeAt, "arrays of primitive values are not used by saved entries");
        return ReadElements(id, at, length, lengthAt, depth);
    }

    Object& Claim(std::int32_t id, std::size_t at, Object::Kind kind) {
        Object& obj = doc_.objects[id];  // node-based map: the reference survives later insertions
        obj.kind = kind;
        obj.offset = at;
        return obj;
    }

    std::int32_t ReadClassBody(std::int32_t id, std::size_t at, const Metadata& meta, int depth) {
        Object& obj = Claim(id, at, Object::Kind::Class);
        obj.layout = meta.layout;
        const std::size_t count = meta.layout->memberNames.size();
        obj.values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // A declared primitive stands in the stream as bare bytes with no record code, so only
            // the metadata tells how many to read. Other members begin with a code.
            if (meta.hasTypes && meta.types[i].binary == BinaryType::Primitive) {
                obj.values.push_back(ReadPrimitive(meta.types[i].primitive, pos_));
            } else {
                // Boxed primitives only stand where the declared type allows anything.
                const bool boxedAllowed = !meta.hasTypes || meta.types[i].binary == BinaryType::Object;
                obj.values.push_back(ReadValueRecord(depth, boxedAllowed));
            }
        }
        return id;
    }

    std::int32_t ReadElements(std::int32_t id, std::size_t at, std::size_t length, std::size_t lengthAt,
                              int depth) {
        // This has to come before reserve, because ArrayLength lets through any length that isn't
        // negative.
        TakeSlots(length, lengthAt, "the array");
        Object& obj = Claim(id, at, Object::Kind::Array);
        obj.values.reserve(length);
        while (obj.values.size() < length) {
            const std::size_t recordAt = pos_;
            const std::uint8_t code = U8("an array element");
            std::size_t nulls = 0;
            if (code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                nulls = U8("a null run");
            } else if (code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)) {
                const std::int32_t n = I32("a null run");
                // A negative count becomes 0, so the check below refuses it together with an empty
                // run.
                nulls = n < 0 ? 0 : static_cast<std::size_t>(n);
            } else {
                // ReadValueRecord reads the code itself and needs its offset for messages.
                --pos_;  // not a null run: the element is an ordinary value record
                obj.values.push_back(ReadValueRecord(depth, true));
                continue;
            }
            if (nulls == 0 || nulls > length - obj.values.size())
                Fail(recordAt, "a run of " + std::to_string(nulls) + " nulls does not fit the array's " +
                                   std::to_string(length - obj.values.size()) + " remaining elements");
            // The added slots are default Values, the same as ReadValueRecord returns for a single
            // null. With length 5 and one value read, a run of 3 brings the array to 4 and the
            // loop goes on, while a run of 5 would have been refused because 4 slots remain.
            obj.values.resize(obj.values.size() + nulls);
        }
        return id;
    }

    // A value that the stream gives as a record: null, reference, boxed primitive or inline object.
    // Library records may stand in front of it.
    Value ReadValueRecord(int depth, bool boxedAllowed) {
        // Only a library record brings another pass; the other cases return or fail.
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t code = U8("a member value");
            switch (static_cast<RecordType>(code)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    continue;
                case RecordType::ObjectNull:
                    return Value{};
                case RecordType::MemberReference: {
                    const std::size_t idAt = pos_;
                    Value v;
                    v.kind = Value::Kind::Reference;
                    v.reference = I32("a member reference");
                    if (v.reference == 0) Fail(idAt, "a member reference names object 0");
                    // The target may not have been read yet, so the id is noted with its offset
                    // for Resolve to check.
                    pending_.emplace_back(v.reference, idAt);
                    return v;
                }
                case RecordType::MemberPrimitiveTyped: {
                    if (!boxedAllowed)
                        Fail(at, "a boxed primitive stands where the member's type is a class");
                    const std::size_t typeAt = pos_;
                    const std::uint8_t type = U8("a boxed primitive");
                    return ReadPrimitive(type, typeAt);
                }
                default: {
                    if (!IsObjectRecord(code))
                        Fail(at, "unexpected " + RecordLabel(code) + " where a value belongs");
                    Value v;
                    v.kind = Value::Kind::Reference;
                    // The object goes into the map and just its id is kept here, so an inline
                    // object and a reference to it look the same to a reader. It needs no entry in
                    // pending_, since ReadObject has already claimed the id.
                    v.reference = ReadObject(code, at, depth + 1);
                    return v;
                }
            }
        }
    }

    void Resolve() {
        // Entries are in stream order, so the error names the earliest reference that has no
        // object. References to an enclosing object or in a cycle pass, as only the presence of
        // the id is tested.
        for (const auto& [id, at] : pending_)
            if (!doc_.objects.count(id))
                Fail(at,
                     "member reference to object " + std::to_string(id) + ", which the stream never defines");
        if (!doc_.objects.count(doc_.rootId))
            Fail(rootOffset_, "the header names root object " + std::to_string(doc_.rootId) +
                                  ", which the stream never defines");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t slotBudget_;
    std::size_t rootOffset_ = 0;
    // The key is the object id of the class record that defined the layout. Objects read through
    // ClassWithId add no entry, so a later record must name the defining object, not one of those.
    std::unordered_map<std::int32_t, std::shared_ptr<const Metadata>> metadata_;
    std::vector<std::pair<std::int32_t, std::size_t>> pending_;
    Document doc_;
};

}  // namespace

// On failure the partly filled Document goes away with the Parser and the caller gets nullopt. On
// success error is left as it was, so the returned optional is what tells the outcome.
std::optional<Document> ParseDocument(std::span<const std::uint8_t> bytes, ReadError* error) {
    try {
        return Parser(bytes).Run();
    } catch (const Failure& f) {
        if (error) *error = ReadError{f.offset, f.message};
        return std::nullopt;
    }
}

}  // namespace engine::nrbf
