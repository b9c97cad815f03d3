// Turns a parsed stream into one of the entry kinds, checking the shape as strictly as the format:
// every member the kind needs, no member it does not know, the types it declares.
#include <string>
#include <unordered_set>

#include "engine/core/assert.h"
#include "engine/storage/saved_entry.h"
#include "engine/storage/saved_entry_names.h"

namespace engine::nrbf {

namespace {

// Thrown by Fail and caught in DecodeImpl, which turns it into a ReadError, so it does not leave
// Decode. The offset is that of the object being blamed.
struct ShapeError {
    std::size_t offset;
    std::string message;
};

// Keeps a reference to the parsed document, so it has to be used while that document lives;
// DecodeImpl holds both as locals. The entries it returns hold plain numbers and the caller's
// schema pointer, nothing from the document.
class ShapeReader {
public:
    explicit ShapeReader(const Document& doc) : doc_(doc) {}

    // Decides by the root's class name alone; Read then checks the members. Dictionaries are
    // matched by prefix because the rest of the name varies with the record class.
    EntryKind KindOfRoot() const {
        const Object& root = doc_.Root();
        if (root.kind == Object::Kind::Class) {
            const std::string& name = root.layout->name;
            if (name == names::kBoolean) return EntryKind::Bool;
            if (name == names::kInt32) return EntryKind::Int;
            if (name.starts_with(names::kDictionaryPrefix)) return EntryKind::Records;
        }
        Fail(root, "the stream holds " + Describe(root) +
                       ", which is none of the saved entry kinds (bool, int, records dictionary)");
    }

    // An expected kind comes here without passing through KindOfRoot, so Boxed and Dictionary test
    // the root's class name themselves. The schema may be null for a bool or an int.
    Entry Read(EntryKind kind, const RecordSchema* records) const {
        const Object& root = doc_.Root();
        switch (kind) {
            case EntryKind::Bool:
                return Boxed(root, names::kBoolean, PrimitiveType::Boolean).AsBool();
            case EntryKind::Int:
                return Boxed(root, names::kInt32, PrimitiveType::Int32).AsInt32();
            case EntryKind::Records:
                if (!records) Fail(root, "no record class was given to read the dictionary's records as");
                return Dictionary(root, *records);
        }
        return false;
    }

private:
    // Being noreturn, it lets callers use a pointer right after testing it, and lets KindOfRoot
    // end without a return value.
    [[noreturn]] static void Fail(const Object& at, std::string message) {
        throw ShapeError{at.offset, std::move(message)};
    }

    static std::string Describe(const Object& obj) {
        switch (obj.kind) {
            case Object::Kind::Class: {
                // The name comes from the stream, so it is cut to 60 bytes and bytes outside
                // printable ASCII become '?', which keeps the message short and on one line. A
                // 75-byte name shows 60 characters and "...", a 60-byte one has no dots.
                std::string name = obj.layout->name.substr(0, 60);
                for (char& c : name)
                    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                        c = '?';
                return "an object of class " + name + (obj.layout->name.size() > 60 ? "..." : "");
            }
            case Object::Kind::Array:
                return "an array";
            case Object::Kind::String:
                return "a string";
        }
        return "an object";
    }

    // Every member must be one of `known`; every member of `required` must be there.
    template <typename Names>
    static void CheckMembers(const Object& obj, const Names& known, const Names& required, std::string_view what) {
        for (const auto& name : obj.layout->memberNames) {
            bool ok = false;
            for (std::string_view k : known) ok = ok || name == k;
            if (!ok) Fail(obj, std::string(what) + " has an unexpected member '" + name.substr(0, 60) + "'");
        }
        // A member that may be absent is listed in `known` but not in `required`, as KeyValuePairs
        // is for the dictionary.
        for (std::string_view r : required)
            if (!obj.Member(r)) Fail(obj, std::string(what) + " lacks the member '" + std::string(r) + "'");
    }
    using NameList = std::initializer_list<std::string_view>;

    // A missing member and one of the wrong type give the same message. That message knows just
    // two type names, so a caller that passes a type other than Boolean or Int32 needs a new
    // wording here.
    static const Value& Typed(const Object& obj, std::string_view member, PrimitiveType type,
                              std::string_view what) {
        const Value* v = obj.Member(member);
        if (!v || !v->Is(type))
            Fail(obj, std::string(what) + " member '" + std::string(member) + "' is not " +
                          (type == PrimitiveType::Boolean ? "a Boolean" : "an Int32"));
        return *v;
    }

    // The object a member refers to, or nullptr when it is null.
    const Object* Deref(const Object& owner, const Value& v, std::string_view what) const {
        if (v.IsNull()) return nullptr;
        // Null is ruled out first, so what is left is either a reference or a primitive stored in
        // place; `reference` is read after that test.
        if (v.kind != Value::Kind::Reference)
            Fail(owner, std::string(what) + " is a primitive, not an object");
        const Object* obj = doc_.Find(v.reference);
        if (!obj)
            Fail(owner, std::string(what) + " refers to a missing object");  // parser guarantees otherwise
        return obj;
    }

    // Adds two demands to Deref: not null, and a class rather than an array or string. A null is
    // blamed on the owner, since there is no object to point at; a wrong kind is blamed on the
    // object itself.
    const Object& ClassOf(const Object& owner, const Value& v, std::string_view what) const {
        const Object* obj = Deref(owner, v, what);
        if (!obj) Fail(owner, std::string(what) + " is null");
        if (obj->kind != Object::Kind::Class)
            Fail(*obj, std::string(what) + " is " + Describe(*obj) + ", not a record");
        return *obj;
    }

    // The box must have the one value member and no other, with the declared primitive type.
    static const Value& Boxed(const Object& root, std::string_view typeName, PrimitiveType type) {
        if (root.kind != Object::Kind::Class || root.layout->name != typeName)
            Fail(root,
                 "expected a boxed " + std::string(typeName) + " but the stream holds " + Describe(root));
        CheckMembers(root, NameList{names::kBoxedValueMember}, NameList{names::kBoxedValueMember}, typeName);
        return Typed(root, names::kBoxedValueMember, type, typeName);
    }

    // Checks run from the outside in: the dictionary's own members, its pairs array, then each
    // pair and its record. The first mismatch throws, so no partly filled result is returned. The
    // result points at `schema`, which must outlive it.
    RecordDictionary Dictionary(const Object& dict, const RecordSchema& schema) const {
        if (dict.kind != Object::Kind::Class || !dict.layout->name.starts_with(names::kDictionaryPrefix))
            Fail(dict, "expected a dictionary with Int32 keys but the stream holds " + Describe(dict));
        // KeyValuePairs is not required because an empty dictionary is written without it.
        CheckMembers(dict, NameList{"Version", "Comparer", "HashSize", "KeyValuePairs"},
                     NameList{"Version", "Comparer", "HashSize"}, "the dictionary");
        Typed(dict, "Version", PrimitiveType::Int32, "the dictionary");
        const std::int32_t hashSize =
            Typed(dict, "HashSize", PrimitiveType::Int32, "the dictionary").AsInt32();
        // The size is compared with zero here and below but does not size anything, so HashSize 3
        // with 5 pairs is accepted.
        if (hashSize < 0) Fail(dict, "the dictionary's HashSize is negative");
        // CheckMembers has already proved that Comparer is there, so the pointer from Member can
        // be dereferenced. A null comparer passes, and the class name of another one is not looked
        // at.
        if (const Object* comparer = Deref(dict, *dict.Member("Comparer"), "the dictionary's comparer");
            comparer && comparer->kind != Object::Kind::Class)
            Fail(*comparer, "the dictionary's comparer is " + Describe(*comparer));

        const Value* pairsValue = dict.Member("KeyValuePairs");
        // An absent member and a null one are treated alike: no pairs. An array of length 0 is a
        // third case, and it passes with a positive HashSize too.
        const Object* pairs = pairsValue ? Deref(dict, *pairsValue, "the dictionary's pairs") : nullptr;
        if (pairs && pairs->kind != Object::Kind::Array)
            Fail(*pairs, "the dictionary's pairs are " + Describe(*pairs) + ", not an array");
        const std::size_t count = pairs ? pairs->values.size() : 0;
        // The reference reader ignores pairs when the hash size is 0 and fails without them otherwise.
        if (hashSize == 0 && count > 0)
            Fail(dict, "the dictionary has HashSize 0 but " + std::to_string(count) + " pairs");
        if (hashSize > 0 && !pairs)
            Fail(dict, "the dictionary has HashSize " + std::to_string(hashSize) + " but no pairs");

        RecordDictionary result{&schema, {}};
        result.records.reserve(count);
        std::vector<std::string_view> fields;
        // The names are gathered once, before the loop, because each record is checked against the
        // same list. They are views into the schema.
        for (const RecordField& f : schema.fields) fields.push_back(f.name);
        std::unordered_set<std::int32_t> keys;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string label = "pair " + std::to_string(i);
            // A null array element stops the read here, as "pair 3 is null" for i = 3.
            const Object& pair = ClassOf(*pairs, pairs->values[i], label);
            if (!pair.layout->name.starts_with(names::kPairPrefix))
                Fail(pair, label + " is " + Describe(pair) + ", not a key-value pair with an Int32 key");
            CheckMembers(pair, NameList{"key", "value"}, NameList{"key", "value"}, label);
            const std::int32_t key = Typed(pair, "key", PrimitiveType::Int32, label).AsInt32();
            // Insert reports false when the key was seen in an earlier pair, so the error points
            // at the second one, before its record is read.
            if (!keys.insert(key).second) Fail(pair, label + " repeats the key " + std::to_string(key));
            const Object& record =
                ClassOf(pair, *pair.Member("value"), label + " (key " + std::to_string(key) + ") value");
            const std::string what = "the record of key " + std::to_string(key);
            // One record is appended per turn, so the new one has index i and KeyOf(i) below reads
            // the record just added.
            result.records.push_back(RecordOf(record, schema, fields, what));
            // A key is stored twice, in the pair and in the record's key field. A pair with key 5
            // whose record says 6 is refused, because the result keeps the record's copy alone and
            // the pair's 5 would be lost.
            if (result.KeyOf(i) != key)
                Fail(record, "the record of key " + std::to_string(key) + " has " + std::string(schema.KeyName()) +
                                 " " + std::to_string(result.KeyOf(i)));
        }
        return result;
    }

    // The record must have exactly the schema's fields, each of its type; the class name is not
    // checked, as other writers may spell the record's type differently.
    static Record RecordOf(const Object& rec, const RecordSchema& schema,
                           const std::vector<std::string_view>& fields, const std::string& what) {
        // The same list serves as known and required, which makes the match exact. The order of
        // the members in the stream does not matter.
        CheckMembers(rec, fields, fields, what);
        Record r;
        r.values.reserve(schema.fields.size());
        // Values are stored in schema order, whatever the stream's order: for a schema of Id,
        // Done, a record that lists Done first still gives {Id, Done}. Booleans become 1 or 0 in
        // the same int32 list.
        for (const RecordField& f : schema.fields) {
            if (f.type == FieldType::Boolean)
                r.values.push_back(Typed(rec, f.name, PrimitiveType::Boolean, what).AsBool() ? 1 : 0);
            else
                r.values.push_back(Typed(rec, f.name, PrimitiveType::Int32, what).AsInt32());
        }
        return r;
    }

    const Document& doc_;
};

// Shared by both Decode overloads; a null `expected` means the root's class name picks the kind. A
// failed parse reports through ParseDocument, a failed shape check through the catch below, and
// both return nullopt.
std::optional<Entry> DecodeImpl(std::span<const std::uint8_t> bytes, const EntryKind* expected,
                                const RecordSchema* records, ReadError* error) {
    auto doc = ParseDocument(bytes, error);
    if (!doc) return std::nullopt;
    try {
        ShapeReader reader(*doc);
        return reader.Read(expected ? *expected : reader.KindOfRoot(), records);
    } catch (const ShapeError& e) {
        // The error pointer is optional: SavedGameStore::Load passes null.
        if (error) *error = ReadError{e.offset, e.message};
        return std::nullopt;
    }
}

}  // namespace

// Accepts whichever kind the stream holds. The schema matters only for a dictionary and is ignored
// for a bool or an int.
std::optional<Entry> Decode(std::span<const std::uint8_t> bytes, const RecordSchema& records, ReadError* error) {
    return DecodeImpl(bytes, nullptr, &records, error);
}

// A stream of another kind than expected is an error, even if it is a well-formed entry.
std::optional<Entry> Decode(std::span<const std::uint8_t> bytes, EntryShape expected, ReadError* error) {
    NILO_ASSERT(expected.kind != EntryKind::Records || expected.records, "a records shape names no record class");
    return DecodeImpl(bytes, &expected.kind, expected.records, error);
}

}  // namespace engine::nrbf
