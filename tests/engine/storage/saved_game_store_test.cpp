// The saved-game store on real files in a temporary folder.
#include "engine/storage/saved_game_store.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/entry_digest.h"
#include "sample_records.h"
#include "storage_files.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::SavedGameStore;
using engine::nrbf::Entry;
using storage_test::Books;
using storage_test::kBook;
using storage_test::Shelf;
using storage_test::ReadBytes;
using testsupport::TempDir;
using storage_test::WriteBytes;

namespace {

const Books kProgress = {
    {3, true, false, 0, 0, 0, 0}, {4, false, false, 0, 0, 0, 0}, {5, false, false, 0, 0, 0, 0}};
const Books kLater = {
    {3, true, true, 9, 10, 2, 2}, {4, true, false, 0, 0, 0, 0}, {5, false, false, 0, 0, 0, 0}};

class SavedGameStoreTest : public ::testing::Test {
protected:
    // Declared before the store because the store's initializer uses it. Members are destroyed in
    // reverse order, so the folder also outlives the store.
    TempDir folder;
    SavedGameStore store{folder / "data"};  // not there yet: the first save makes it
};

}  // namespace

TEST_F(SavedGameStoreTest, EntriesOfEachKindSaveAndLoad) {
    EXPECT_FALSE(store.Exists("levelsData"));
    EXPECT_FALSE(storage_test::LoadBooks(store, "levelsData"));
    EXPECT_FALSE(store.LoadBool("isConsent"));

    ASSERT_TRUE(storage_test::SaveBooks(store, "levelsData", kProgress));
    ASSERT_TRUE(store.SaveBool("isConsent", true));
    ASSERT_TRUE(store.SaveInt("losePanelUITutorial", 2));

    // A second store over the same folder sees the files, as the next launch would.
    SavedGameStore next(store.Folder());
    EXPECT_TRUE(next.Exists("levelsData"));
    EXPECT_EQ(storage_test::LoadBooks(next, "levelsData"), kProgress);
    EXPECT_EQ(next.LoadBool("isConsent"), true);
    EXPECT_EQ(next.LoadInt("losePanelUITutorial"), 2);
    EXPECT_TRUE(std::filesystem::is_regular_file(store.Folder() / "levelsData"));  // named after the entry

    ASSERT_TRUE(storage_test::SaveBooks(next, "levelsData", kLater));
    EXPECT_EQ(storage_test::LoadBooks(store, "levelsData"), kLater);
}

TEST_F(SavedGameStoreTest, NamesCannotLeaveTheFolder) {
    // Besides paths and separators, the list holds names ending in .prev and .tmp, which would
    // collide with the files the store keeps beside an entry. The name with a zero byte needs its
    // length of 3 spelled out, or it would end after the first letter. A name of 65 characters is
    // one too long, as the accepted name of 64 below shows.
    const std::string refused[] = {"",
                                   ".",
                                   "..",
                                   "../levelsData",
                                   "/etc/passwd",
                                   "a/b",
                                   "a\\b",
                                   "-rf",
                                   "levelsData.prev",
                                   "levelsData.tmp",
                                   std::string("a\0b", 3),
                                   "x y",
                                   std::string(65, 'a'),
                                   "\xc3\xa9t\xc3\xa9"};
    for (const auto& name : refused) {
        // Fresh for each name: the four calls below together must log exactly two errors.
        LogCapture log;
        EXPECT_FALSE(SavedGameStore::IsValidEntryName(name)) << name;
        EXPECT_FALSE(store.SaveInt(name, 1)) << name;
        EXPECT_FALSE(store.LoadInt(name)) << name;
        EXPECT_FALSE(store.Exists(name)) << name;
        EXPECT_EQ(log.Count(LogLevel::Error), 2) << name;
    }
    // The first successful save creates the folder, so its absence shows that no refused name got
    // as far as the disk.
    EXPECT_FALSE(std::filesystem::exists(store.Folder())) << "a refused name wrote something";
    for (const std::string& name :
         {std::string("levelsData"), std::string("isConsent"), std::string("losePanelUITutorial"),
          std::string("A-b_9"), std::string(64, 'z')})
        EXPECT_TRUE(SavedGameStore::IsValidEntryName(name)) << name;
}

TEST_F(SavedGameStoreTest, SaveKeepsThePreviousGoodCopy) {
    ASSERT_TRUE(storage_test::SaveBooks(store, "levelsData", kProgress));
    EXPECT_FALSE(std::filesystem::exists(store.Folder() / "levelsData.prev"));
    ASSERT_TRUE(storage_test::SaveBooks(store, "levelsData", kLater));
    EXPECT_EQ(engine::nrbf::Decode(ReadBytes(store.Folder() / "levelsData.prev"), kBook, nullptr), Shelf(kProgress));
    EXPECT_EQ(engine::nrbf::Decode(ReadBytes(store.Folder() / "levelsData"), kBook, nullptr), Shelf(kLater));
    // No temporary file is left behind.
    for (const auto& e : std::filesystem::directory_iterator(store.Folder()))
        EXPECT_FALSE(e.path().extension() == ".tmp") << e.path();
}

// A damaged entry is moved aside (never deleted), reported once, and the load answers with the
// previous copy when there is one, else with no entry; the next save works.
TEST_F(SavedGameStoreTest, DamagedEntryIsMovedAsideReportedAndReplaced) {
    const auto good = engine::nrbf::Encode(Shelf(kLater));
    struct Case {
        const char* label;
        std::vector<std::uint8_t> content;
        bool withPreviousCopy;
        const char* reason;
    } cases[] = {
        {"truncated", {good.begin(), good.begin() + good.size() / 2}, true, "runs past the end of the data"},
        {"garbage", {'h', 'e', 'l', 'l', 'o'}, false, "not a .NET binary stream"},
        {"empty", {}, true, "the file is empty"},
        {"wrong kind", engine::nrbf::Encode(Entry(true)), false, "expected a dictionary"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        SavedGameStore s(dir.Path());
        ASSERT_TRUE(storage_test::SaveBooks(s, "levelsData", kProgress));
        if (c.withPreviousCopy) {
            ASSERT_TRUE(storage_test::SaveBooks(s, "levelsData", kLater));  // kProgress becomes the previous copy
        }
        WriteBytes(dir / "levelsData", c.content);

        LogCapture log;
        auto loaded = storage_test::LoadBooks(s, "levelsData");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.label;
        EXPECT_TRUE(log.Contains("saved entry \"levelsData\" is damaged")) << c.label << ": " << log.Text();
        EXPECT_TRUE(log.Contains(c.reason)) << c.label << ": " << log.Text();
        const auto aside = dir.Names("levelsData.damaged-");
        ASSERT_EQ(aside.size(), 1u) << c.label;
        EXPECT_EQ(ReadBytes(dir / aside[0]), c.content)
            << c.label << ": the damaged file was not kept as it was";
        if (c.withPreviousCopy) {
            EXPECT_EQ(loaded, kProgress) << c.label;
            EXPECT_TRUE(log.Contains("went back to the copy from before the last save")) << log.Text();
            EXPECT_TRUE(s.Exists("levelsData"));
        } else {
            EXPECT_FALSE(loaded) << c.label;
            EXPECT_FALSE(s.Exists("levelsData")) << c.label;
        }

        // Reported once: the next load finds nothing new to report.
        LogCapture again;
        EXPECT_EQ(storage_test::LoadBooks(s, "levelsData").has_value(), c.withPreviousCopy) << c.label;
        EXPECT_EQ(again.Count(LogLevel::Warning), 0) << c.label << ": " << again.Text();

        ASSERT_TRUE(storage_test::SaveBooks(s, "levelsData", kLater)) << c.label;
        SavedGameStore next(dir.Path());
        EXPECT_EQ(storage_test::LoadBooks(next, "levelsData"), kLater) << c.label;
    }
}

TEST_F(SavedGameStoreTest, SavingOverADamagedEntryKeepsItAndTheOlderPreviousCopy) {
    ASSERT_TRUE(store.SaveInt("losePanelUITutorial", 1));
    ASSERT_TRUE(store.SaveInt("losePanelUITutorial", 2));  // 1 is the previous copy
    WriteBytes(store.Folder() / "losePanelUITutorial", {0, 1, 2});
    LogCapture log;
    ASSERT_TRUE(store.SaveInt("losePanelUITutorial", 3));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
    EXPECT_EQ(store.LoadInt("losePanelUITutorial"), 3);
    EXPECT_EQ(engine::nrbf::Decode(ReadBytes(store.Folder() / "losePanelUITutorial.prev"), kBook, nullptr),
              Entry(std::int32_t{1}));
    std::size_t damaged = 0;
    for (const auto& e : std::filesystem::directory_iterator(store.Folder()))
        damaged += e.path().filename().string().starts_with("losePanelUITutorial.damaged-");
    EXPECT_EQ(damaged, 1u);
}

// With both files damaged there is nothing to return. The load reports both in a single warning
// and carries on as for an entry that does not exist.
TEST_F(SavedGameStoreTest, DamagedPreviousCopyIsKeptAsideToo) {
    ASSERT_TRUE(store.SaveBool("isConsent", false));
    ASSERT_TRUE(store.SaveBool("isConsent", true));
    WriteBytes(store.Folder() / "isConsent", {1, 2, 3});
    WriteBytes(store.Folder() / "isConsent.prev", {4, 5});
    LogCapture log;
    EXPECT_FALSE(store.LoadBool("isConsent"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
    EXPECT_TRUE(log.Contains("its previous copy is damaged")) << log.Text();
    EXPECT_TRUE(log.Contains("going on as if it were missing")) << log.Text();
    std::size_t damaged = 0;
    // Looks for the marker anywhere in the name, because the entry and its previous copy are both
    // moved aside and both have to be counted.
    for (const auto& e : std::filesystem::directory_iterator(store.Folder()))
        damaged += e.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(damaged, 2u);
}

TEST_F(SavedGameStoreTest, FailedSaveIsReportedAndChangesNothing) {
    ASSERT_TRUE(store.SaveInt("losePanelUITutorial", 1));
    {
        // A folder that cannot be created: its parent is a file.
        storage_test::WriteBytes(folder / "plain-file", {1});
        SavedGameStore blocked(folder / "plain-file" / "data");
        LogCapture log;
        EXPECT_FALSE(blocked.SaveInt("losePanelUITutorial", 2));
        EXPECT_TRUE(log.Contains("cannot save saved entry \"losePanelUITutorial\"")) << log.Text();
    }
    {
        // Repeated ids make no dictionary: refused before the file is touched.
        LogCapture log;
        EXPECT_FALSE(storage_test::SaveBooks(store, "levelsData", {kProgress[0], kProgress[0]}));
        EXPECT_TRUE(log.Contains("id 3 appears twice")) << log.Text();
        EXPECT_FALSE(store.Exists("levelsData"));
    }
    {
        // The previous copy's place is taken by a FIFO: it is not written over, nor is the entry.
        ASSERT_EQ(::mkfifo((store.Folder() / "losePanelUITutorial.prev").c_str(), 0644), 0);
        LogCapture log;
        EXPECT_FALSE(store.SaveInt("losePanelUITutorial", 5));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
        EXPECT_TRUE(log.Contains("is a FIFO, not a file")) << log.Text();
        EXPECT_EQ(store.LoadInt("losePanelUITutorial"), 1);
        EXPECT_TRUE(std::filesystem::is_fifo(store.Folder() / "losePanelUITutorial.prev"));
    }
}

// Whatever the store writes it must read again: an entry beyond the reader's bound is refused, and
// the entry on disk stays as it was.
TEST_F(SavedGameStoreTest, EntryLargerThanTheReaderTakesIsRefusedAndTheOldOneKept) {
    ASSERT_TRUE(storage_test::SaveBooks(store, "levelsData", kProgress));
    Books huge;
    for (std::int32_t id = 0; id < 350000; ++id) huge.push_back({id, true, false, 0, 0, 0, 0});
    LogCapture log;
    EXPECT_FALSE(storage_test::SaveBooks(store, "levelsData", huge));
    EXPECT_TRUE(log.Contains("more than the 16 MiB a saved entry can hold")) << log.Text();
    EXPECT_EQ(storage_test::LoadBooks(store, "levelsData"), kProgress);
}

// Only a regular file is ever moved aside as damaged. A folder or a FIFO where an entry belongs is
// left exactly where it is (loading never waits on the FIFO), the previous copy answers without
// being written over it, and a save is refused.
TEST_F(SavedGameStoreTest, SomethingOtherThanAFileAtAnEntryIsLeftAlone) {
    for (const char* kind : {"folder", "fifo"}) {
        TempDir dir;
        SavedGameStore s(dir.Path());
        ASSERT_TRUE(storage_test::SaveBooks(s, "levelsData", kProgress));
        ASSERT_TRUE(storage_test::SaveBooks(s, "levelsData", kLater));  // the previous copy holds kProgress
        const auto path = dir / "levelsData";
        std::filesystem::remove(path);
        if (std::string(kind) == "folder") {
            std::filesystem::create_directory(path);
            storage_test::WriteText(path / "user file", "mine");
        } else {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        LogCapture log;
        EXPECT_EQ(storage_test::LoadBooks(s, "levelsData"), kProgress) << kind;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << kind << ": " << log.Text();
        EXPECT_TRUE(log.Contains("cannot be read")) << kind << ": " << log.Text();
        EXPECT_FALSE(storage_test::SaveBooks(s, "levelsData", kLater)) << kind;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << kind << ": " << log.Text();
        EXPECT_TRUE(dir.Names("levelsData.damaged-").empty()) << kind;
        EXPECT_EQ(std::filesystem::status(path).type(), std::string(kind) == "folder"
                                                            ? std::filesystem::file_type::directory
                                                            : std::filesystem::file_type::fifo)
            << kind;
    }
}

namespace {
std::vector<std::string> TempDirNames(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().starts_with(prefix)) names.push_back(e.path().filename().string());
    return names;
}
}  // namespace

// The digest beside an entry catches what the layout cannot: a flipped bit that still decodes, as
// other records. Every such flip of a real entry is damage: the entry is set aside and the
// previous copy answers; never a changed record. The entry itself stays the .NET layout.
TEST_F(SavedGameStoreTest, EveryBitFlipThatStillDecodesIsCaughtByTheDigest) {
    Books many;
    for (std::int32_t id = 3; id < 33; ++id) many.push_back({id, id < 20, id < 19, id % 7, 10, id % 3, id % 4});
    ASSERT_TRUE(storage_test::SaveBooks(store, "levelsData", kProgress));
    ASSERT_TRUE(storage_test::SaveBooks(store, "levelsData", many));
    const auto good = ReadBytes(store.Folder() / "levelsData");
    ASSERT_EQ(good, engine::nrbf::Encode(Shelf(many))) << "the entry is the .NET layout, byte for byte";
    ASSERT_TRUE(std::filesystem::exists(store.Folder() / "levelsData.digest"));

    // Every flip that the layout's own checks miss fails the digest written beside the entry; one in
    // twenty of them goes through the store's real files (each is a move aside and a restore,
    // flushed to disk).
    const auto digests = engine::EntryDigests::Read(store.Folder() / "levelsData");
    ASSERT_TRUE(digests);
    int decodedAnyway = 0;
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        auto flipped = good;
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        if (!engine::nrbf::Decode(flipped, storage_test::kShelf, nullptr)) continue;
        ASSERT_FALSE(digests->Matches(flipped)) << "bit " << bit;
        if (decodedAnyway++ % 20 != 0) continue;
        WriteBytes(store.Folder() / "levelsData", flipped);
        LogCapture log;
        ASSERT_EQ(storage_test::LoadBooks(store, "levelsData"), kProgress) << "bit " << bit;
        ASSERT_TRUE(log.Contains("is damaged")) << "bit " << bit << ": " << log.Text();
        for (const std::string& aside : TempDirNames(store.Folder(), "levelsData.damaged-"))
            std::filesystem::remove(store.Folder() / aside);
    }
    EXPECT_GT(decodedAnyway, 0) << "no flip of this entry decodes: the digest was not what caught them";
}

TEST_F(SavedGameStoreTest, AnEntryWithoutADigestOrWithADamagedOneIsReadAsItIs) {
    ASSERT_TRUE(storage_test::SaveBooks(store, "levelsData", kProgress));
    ASSERT_TRUE(storage_test::SaveBooks(store, "levelsData", kLater));
    const std::filesystem::path digest = store.Folder() / "levelsData.digest";
    {
        // Damage to the digest file never costs the entry.
        auto bytes = ReadBytes(digest);
        bytes[bytes.size() / 2] ^= 0x04;
        WriteBytes(digest, bytes);
        LogCapture log;
        EXPECT_EQ(storage_test::LoadBooks(store, "levelsData"), kLater);
        EXPECT_TRUE(log.Contains("levelsData.digest' is damaged; reading levelsData without it")) << log.Text();
        EXPECT_TRUE(TempDirNames(store.Folder(), "levelsData.damaged").empty());
    }
    {
        // Older saves and files from elsewhere have none.
        std::filesystem::remove(digest);
        WriteBytes(store.Folder() / "levelsData", engine::nrbf::Encode(Shelf(kProgress)));
        LogCapture log;
        EXPECT_EQ(storage_test::LoadBooks(store, "levelsData"), kProgress);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    }
    // The next save writes one again, which vouches for the entry and the copy before it.
    ASSERT_TRUE(storage_test::SaveBooks(store, "levelsData", kLater));
    EXPECT_TRUE(std::filesystem::exists(digest));
    WriteBytes(store.Folder() / "levelsData", {'x'});
    EXPECT_EQ(storage_test::LoadBooks(store, "levelsData"), kProgress) << "the previous copy matches the digest too";
}
