// The level records keep their stored form: saves written before the record layer was generic
// (tests/progress/data, made by nilo-save when the level record was still the engine's own type)
// load as the same records, and the same records are written back as the same bytes.
#include "progress/LevelRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/saved_entry.h"
#include "engine/storage/saved_game_store.h"
#include "support/temp_dir.h"

using nilo::LevelRecord;
using nilo::LevelRecords;

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 26 levels part way through the game: the first eight finished, the ninth open, the rest closed.
LevelRecords MidGame() {
    LevelRecords records;
    for (std::int32_t id = 4; id < 30; ++id) {
        const bool done = id < 12;
        records.push_back({id, id <= 12, done, done ? (id * 7) % 23 : 0, done ? 22 : 0, done ? id % 5 + 1 : 0,
                           done ? id % 3 + 1 : 0});
    }
    return records;
}

struct Fixture {
    const char* file;
    LevelRecords records;
};

const std::vector<Fixture>& Fixtures() {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    static const std::vector<Fixture> fixtures = {
        {"levels-empty.bin", {}},
        {"levels-three.bin", {{3, true, false, 1, 2, 3, 1}, {kMin, true, true, -1, kMax, 0, 3}, {0, false, true, 0, 0, 65536, -7}}},
        {"levels-game.bin", MidGame()},
    };
    return fixtures;
}

std::filesystem::path FixturePath(const char* file) {
    return std::filesystem::path(NILO_SOURCE_DIR) / "tests/progress/data" / file;
}

}  // namespace

TEST(LevelRecordStoredForm, TheStoreWritesTheSameBytesAsBeforeAndReadsTheOldFiles) {
    for (const Fixture& f : Fixtures()) {
        const auto old = ReadFile(FixturePath(f.file));
        ASSERT_FALSE(old.empty()) << f.file << " is missing";
        EXPECT_EQ(engine::nrbf::Encode(engine::nrbf::Entry(nilo::ToDictionary(f.records))), old) << f.file;

        // Through the store as the game saves: the entry file is the old file, byte for byte.
        testsupport::TempDir data;
        engine::SavedGameStore store(data.Path());
        ASSERT_TRUE(nilo::SaveLevelRecords(store, "levelsData", f.records)) << f.file;
        EXPECT_EQ(ReadFile(data / "levelsData"), old) << f.file;

        // An old save without a digest beside it, as every earlier version left one, loads quietly.
        testsupport::TempDir earlier;
        std::filesystem::copy_file(FixturePath(f.file), earlier / "levelsData");
        engine::SavedGameStore oldStore(earlier.Path());
        engine::LogCapture log;
        EXPECT_EQ(nilo::LoadLevelRecords(oldStore, "levelsData"), f.records) << f.file;
        EXPECT_EQ(log.Text(), "") << f.file;
    }
}

// The schema is what the stream spells: the record class and its library in the dictionary's own
// type name, and the seven members in order, so another reader of the format finds them where the
// game's first version put them.
TEST(LevelRecordStoredForm, TheDictionaryNamesTheGamesRecordClassAndItsMembersInOrder) {
    const auto bytes = ReadFile(FixturePath("levels-three.bin"));
    engine::nrbf::ReadError error;
    auto doc = engine::nrbf::ParseDocument(bytes, &error);
    ASSERT_TRUE(doc) << error.ToString();
    EXPECT_NE(doc->Root().layout->name.find(",[Nilo.LevelParameters, Nilo, Version=1.0.0.0, Culture=neutral, "
                                            "PublicKeyToken=null]]"),
              std::string::npos)
        << doc->Root().layout->name;
    bool found = false;
    for (const auto& [id, object] : doc->objects) {
        if (object.kind != engine::nrbf::Object::Kind::Class || object.layout->name != "Nilo.LevelParameters") continue;
        found = true;
        EXPECT_EQ(object.layout->memberNames,
                  (std::vector<std::string>{"id", "isOpen", "isCompleted", "collectablesCount", "maxCollectablesCount",
                                            "attempts", "highScore"}));
    }
    EXPECT_TRUE(found);
}
