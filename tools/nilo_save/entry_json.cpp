/*
 * Turns save entries into JSON and back. ToJson goes by the type the entry holds, while FromJson
 * is told the shape to expect and refuses JSON that does not fit it, leaving the reason in *error.
 * Records are read by RecordFromJson, and ToInt32 guards the range of integers in records and
 * single entries alike. Both directions rely on a record's values standing in the order of its
 * schema's fields, with booleans held as 0 or 1.
 */
#include "nilo_save/entry_json.h"

#include <limits>
#include <map>

namespace nilo_save {

using engine::nrbf::Entry;
using engine::nrbf::EntryKind;
using engine::nrbf::EntryShape;
using engine::nrbf::FieldType;
using engine::nrbf::Record;
using engine::nrbf::RecordDictionary;
using engine::nrbf::RecordField;
using engine::nrbf::RecordSchema;

namespace {

// Takes only integers that fit, and leaves *out alone otherwise. Unsigned values are tested first,
// in their own type: 18446744073709551615 read as a signed 64-bit number would become -1 and pass
// the range check below.
bool ToInt32(const nlohmann::json& j, std::int32_t* out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        *out = static_cast<std::int32_t>(v);
        return true;
    }
    // Refuses fractions, strings and null, and also 2.0, which JSON parsing keeps as a
    // floating-point number.
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

// Accepts an object whose members are exactly the schema's, none extra and none missing. The index
// serves only the messages.
std::optional<Record> RecordFromJson(const nlohmann::json& j, const RecordSchema& schema, std::size_t index,
                                     std::string* error) {
    std::string where = "record " + std::to_string(index);
    if (!j.is_object()) {
        *error = where + " is not an object";
        return std::nullopt;
    }
    const std::string keyName(schema.KeyName());
    // Adds the key to later messages once it can be read, for example "record 3 (id 7)" for a key
    // member named id.
    if (auto key = j.find(keyName); key != j.end() && key->is_number_integer())
        where += " (" + keyName + " " + key->dump() + ")";
    // Runs before the search for missing members, so a misspelled name is reported as it was
    // written and not as the absence of the right one.
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const RecordField& f : schema.fields) known = known || key == f.name;
        if (!known) {
            *error = where + ": unknown member '" + key + "'";
            return std::nullopt;
        }
    }
    Record r;
    // Follows the schema's order, not the JSON's, because values are later looked up by position.
    for (const RecordField& f : schema.fields) {
        const std::string name(f.name);
        auto it = j.find(name);
        if (it == j.end()) {
            *error = where + ": missing member '" + name + "'";
            return std::nullopt;
        }
        std::int32_t value = 0;
        if (f.type == FieldType::Int32 && !ToInt32(*it, &value)) {
            *error = where + ": '" + name + "' must be a 32-bit integer";
            return std::nullopt;
        }
        if (f.type == FieldType::Boolean) {
            // Only true and false will do here: a 0 or 1 in the JSON is refused, although that is
            // how the value is stored.
            if (!it->is_boolean()) {
                *error = where + ": '" + name + "' must be true or false";
                return std::nullopt;
            }
            value = it->get<bool>() ? 1 : 0;
        }
        r.values.push_back(value);
    }
    return r;
}

}  // namespace

nlohmann::ordered_json ToJson(const Entry& entry) {
    if (const bool* b = std::get_if<bool>(&entry)) return *b;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&entry)) return *i;
    const auto& dictionary = std::get<RecordDictionary>(entry);
    // Made an array from the start, so a dictionary without records gives [] and not null.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Record& r : dictionary.records) {
        nlohmann::ordered_json o;
        // ordered_json keeps the order of insertion, so members come out in schema order.
        for (std::size_t k = 0; k < dictionary.schema->fields.size(); ++k) {
            const RecordField& f = dictionary.schema->fields[k];
            if (f.type == FieldType::Boolean) o[std::string(f.name)] = r.values[k] != 0;
            else o[std::string(f.name)] = r.values[k];
        }
        array.push_back(std::move(o));
    }
    return array;
}

// The shape decides what is read, never the JSON's own type. For records, shape.records must point
// to a schema.
std::optional<Entry> FromJson(const nlohmann::json& json, EntryShape shape, std::string_view kindName,
                              std::string* error) {
    switch (shape.kind) {
        case EntryKind::Bool:
            if (!json.is_boolean()) {
                *error = "a bool entry must be true or false";
                return std::nullopt;
            }
            return Entry(json.get<bool>());
        case EntryKind::Int: {
            std::int32_t v = 0;
            if (!ToInt32(json, &v)) {
                *error = "an int entry must be a 32-bit integer";
                return std::nullopt;
            }
            return Entry(v);
        }
        case EntryKind::Records: {
            if (!json.is_array()) {
                *error = "a " + std::string(kindName) + " entry must be an array of records";
                return std::nullopt;
            }
            RecordDictionary dictionary{shape.records, {}};
            const std::string keyName(shape.records->KeyName());
            // Maps each key to the first record that has it, so that a repeat can name both. Keys
            // 4, 7, 4 stop at record 2, which repeats record 0's.
            std::map<std::int32_t, std::size_t> firstIndex;
            for (std::size_t i = 0; i < json.size(); ++i) {
                auto r = RecordFromJson(json[i], *shape.records, i, error);
                if (!r) return std::nullopt;
                dictionary.records.push_back(std::move(*r));
                // Index i is the record just added, since a record that fails ends the whole read
                // and none is skipped.
                const std::int32_t key = dictionary.KeyOf(i);
                if (auto [it, fresh] = firstIndex.emplace(key, i); !fresh) {
                    *error = "record " + std::to_string(i) + ": " + keyName + " " + std::to_string(key) +
                             " repeats record " + std::to_string(it->second) + "'s";
                    return std::nullopt;
                }
            }
            return Entry(std::move(dictionary));
        }
    }
    // Each case above returns, so only a kind outside the three gets here.
    return std::nullopt;
}

}  // namespace nilo_save
