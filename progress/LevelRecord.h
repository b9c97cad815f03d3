#pragma once
// One level's saved progress as it is stored in the entry "levelsData": a dictionary of level ids
// to records of the class "Nilo.LevelParameters", its seven fields in this order. Saves made by
// every earlier version of the game read back, so the class, library, field names, types and order
// never change.
//
// Header only: nilo-save reads and writes the same entry without the rest of the game.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/assert.h"
#include "engine/storage/record_schema.h"
#include "engine/storage/saved_game_store.h"

namespace nilo {

// The member names are the field names inside the stream.
struct LevelRecord {
    std::int32_t id = 0;  // also the record's key in the dictionary
    bool isOpen = false;
    bool isCompleted = false;
    std::int32_t collectablesCount = 0;
    std::int32_t maxCollectablesCount = 0;
    std::int32_t attempts = 0;
    std::int32_t highScore = 0;

    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

// In enumeration (insertion) order; ids are unique.
using LevelRecords = std::vector<LevelRecord>;

inline constexpr engine::nrbf::RecordField kLevelRecordFields[] = {
    {"id", engine::nrbf::FieldType::Int32},
    {"isOpen", engine::nrbf::FieldType::Boolean},
    {"isCompleted", engine::nrbf::FieldType::Boolean},
    {"collectablesCount", engine::nrbf::FieldType::Int32},
    {"maxCollectablesCount", engine::nrbf::FieldType::Int32},
    {"attempts", engine::nrbf::FieldType::Int32},
    {"highScore", engine::nrbf::FieldType::Int32},
};

inline constexpr engine::nrbf::RecordSchema kLevelRecordSchema{
    .className = "Nilo.LevelParameters",
    .library = "Nilo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
    .fields = kLevelRecordFields,
    .keyField = 0,
};

inline engine::nrbf::RecordDictionary ToDictionary(const LevelRecords& records) {
    engine::nrbf::RecordDictionary dictionary{&kLevelRecordSchema, {}};
    dictionary.records.reserve(records.size());
    for (const LevelRecord& r : records)
        dictionary.records.push_back({{r.id, r.isOpen ? 1 : 0, r.isCompleted ? 1 : 0, r.collectablesCount,
                                       r.maxCollectablesCount, r.attempts, r.highScore}});
    return dictionary;
}

// The records of a dictionary read with kLevelRecordSchema (the reader has checked every field).
inline LevelRecords FromDictionary(const engine::nrbf::RecordDictionary& dictionary) {
    LevelRecords records;
    records.reserve(dictionary.records.size());
    for (const engine::nrbf::Record& r : dictionary.records) {
        NILO_ASSERT(r.values.size() == std::size(kLevelRecordFields), "a record of another class than the level's");
        const auto& v = r.values;
        records.push_back({v[0], v[1] != 0, v[2] != 0, v[3], v[4], v[5], v[6]});
    }
    return records;
}

inline std::optional<LevelRecords> LoadLevelRecords(engine::SavedGameStore& store, std::string_view name) {
    auto dictionary = store.LoadRecords(name, kLevelRecordSchema);
    if (!dictionary) return std::nullopt;
    return FromDictionary(*dictionary);
}

inline bool SaveLevelRecords(engine::SavedGameStore& store, std::string_view name, const LevelRecords& records) {
    return store.SaveRecords(name, ToDictionary(records));
}

}  // namespace nilo
