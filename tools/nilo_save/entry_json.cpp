/*
 * Converts saved entries to JSON and back, strictly on the way in. ToJson writes whichever kind
 * the entry holds; FromJson is told the kind to expect and stops at the first thing that does not
 * fit, returning nullopt with a message. Level records go through RecordFromJson one by one, with
 * integers checked by ToInt32, and FromJson then makes sure that no id appears twice. The error
 * pointer is written without a check, so callers must pass a real string.
 */
#include "nilo_save/entry_json.h"

#include <limits>
#include <map>

namespace nilo_save {

using engine::nrbf::Entry;
using engine::nrbf::EntryKind;
using engine::nrbf::LevelRecord;
using engine::nrbf::LevelRecords;

namespace {

// The order matters: RecordFromJson uses a name's position here as the index into its two tables
// of targets.
constexpr const char* kMembers[] = {
    "id", "isOpen", "isCompleted", "collectablesCount", "maxCollectablesCount", "attempts", "highScore"};

bool ToInt32(const nlohmann::json& j, std::int32_t* out) {
    // Unsigned values are tested apart and first, because read as int64 a huge one would wrap:
    // 18446744073709551615 would become -1 and pass the range check.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        *out = static_cast<std::int32_t>(v);
        return true;
    }
    // Refuses floats, even whole ones such as 5.0, as well as strings, booleans and null. On
    // failure *out keeps its value.
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

std::optional<LevelRecord> RecordFromJson(const nlohmann::json& j, std::size_t index, std::string* error) {
    std::string where = "record " + std::to_string(index);
    if (!j.is_object()) {
        *error = where + " is not an object";
        return std::nullopt;
    }
    // Adds the id to later messages when it can be read, as in "record 2 (id 5)". A missing or
    // malformed id is not an error yet; the loop over the members reports it.
    if (auto id = j.find("id"); id != j.end() && id->is_number_integer()) where += " (id " + id->dump() + ")";
    // Unknown names are refused before missing ones are looked for, so a misspelt "attempt" is
    // reported as itself and not as a missing "attempts".
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* m : kMembers) known = known || key == m;
        if (!known) {
            *error = where + ": unknown member '" + key + "'";
            return std::nullopt;
        }
    }
    LevelRecord r;
    // Both tables run parallel to kMembers, and each position has a target in exactly one of them:
    // at 5, ints points to r.attempts and bools holds null. A new member needs a place in all
    // three and a higher loop limit.
    std::int32_t* ints[] = {&r.id,       nullptr,     nullptr, &r.collectablesCount, &r.maxCollectablesCount,
                            &r.attempts, &r.highScore};
    bool* bools[] = {nullptr, &r.isOpen, &r.isCompleted, nullptr, nullptr, nullptr, nullptr};
    for (int k = 0; k < 7; ++k) {
        auto it = j.find(kMembers[k]);
        if (it == j.end()) {
            *error = where + ": missing member '" + kMembers[k] + "'";
            return std::nullopt;
        }
        // The null test comes first, so a boolean member never reaches ToInt32.
        if (ints[k] && !ToInt32(*it, ints[k])) {
            *error = where + ": '" + kMembers[k] + "' must be a 32-bit integer";
            return std::nullopt;
        }
        if (bools[k]) {
            if (!it->is_boolean()) {
                *error = where + ": '" + kMembers[k] + "' must be true or false";
                return std::nullopt;
            }
            *bools[k] = it->get<bool>();
        }
    }
    return r;
}

}  // namespace

nlohmann::ordered_json ToJson(const Entry& entry) {
    if (const bool* b = std::get_if<bool>(&entry)) return *b;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&entry)) return *i;
    // ordered_json keeps members in the order they are added, where plain json would sort them by
    // name.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const LevelRecord& r : std::get<LevelRecords>(entry)) {
        nlohmann::ordered_json o;
        o["id"] = r.id;
        o["isOpen"] = r.isOpen;
        o["isCompleted"] = r.isCompleted;
        o["collectablesCount"] = r.collectablesCount;
        o["maxCollectablesCount"] = r.maxCollectablesCount;
        o["attempts"] = r.attempts;
        o["highScore"] = r.highScore;
        array.push_back(std::move(o));
    }
    return array;
}

// The kind comes from the caller and is not guessed from the JSON, so true is refused for an int
// entry and 1 for a bool entry.
std::optional<Entry> FromJson(const nlohmann::json& json, EntryKind kind, std::string* error) {
    switch (kind) {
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
        case EntryKind::Levels: {
            if (!json.is_array()) {
                *error = "a levels entry must be an array of records";
                return std::nullopt;
            }
            LevelRecords records;
            // Remembers where each id was first seen, for the message: ids 3, 7, 3 give "record 2:
            // id 3 repeats record 0's".
            std::map<std::int32_t, std::size_t> firstIndex;
            for (std::size_t i = 0; i < json.size(); ++i) {
                auto r = RecordFromJson(json[i], i, error);
                if (!r) return std::nullopt;
                // emplace leaves an existing key alone, so on a repeat it->second is still the
                // position of the first record.
                if (auto [it, fresh] = firstIndex.emplace(r->id, i); !fresh) {
                    *error = "record " + std::to_string(i) + ": id " + std::to_string(r->id) +
                             " repeats record " + std::to_string(it->second) + "'s";
                    return std::nullopt;
                }
                records.push_back(*r);
            }
            // An empty array passes the loop untouched and gives an entry with no records.
            return Entry(std::move(records));
        }
    }
    // Reached only when kind is none of the three values above; error is not set in that case.
    return std::nullopt;
}

}  // namespace nilo_save
