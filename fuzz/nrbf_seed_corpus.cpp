// Writes the fuzzer's seed corpus: valid streams of every entry kind and of each layout the reader
// accepts. Run it to regenerate fuzz/corpus/nrbf_reader after a format change:
//   nrbf_seed_corpus fuzz/corpus/nrbf_reader
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/storage/nrbf_stream_builder.h"
#include "engine/storage/saved_entry.h"
#include "progress/LevelRecord.h"

using namespace engine::nrbf;

// Needs exactly one argument; any other count returns 2 before the disk is touched. A rerun
// replaces files of the same names and leaves others in the folder alone.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_seed_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so each seed is flushed before the
    // next begins. Binary mode keeps bytes such as 0x0A from being translated on some platforms.
    auto put = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    // The rows mix true and false flags, zero and nonzero numbers, and a negative first value, -1.
    const RecordDictionary three = nilo::ToDictionary(
        {{3, true, true, 9, 10, 2, 3}, {4, true, false, 0, 5, 0, 0}, {-1, false, false, 0, 0, 0, 0}});
    const RecordDictionary none = nilo::ToDictionary({});
    put("bool_true", Encode(Entry(true)));
    put("int_42", Encode(Entry(std::int32_t{42})));
    put("levels_empty", Encode(Entry(none)));
    put("levels_three", Encode(Entry(three)));
    // From here BuildDictionary replaces Encode: the options vary the stream's layout while the
    // records stay those of `three`.
    put("levels_untyped_inline",
        nrbf_test::BuildDictionary(three, {.memberTypes = false, .inlineRecords = true}));
    put("levels_records_first", nrbf_test::BuildDictionary(three, {.recordsBeforeDictionary = true}));
    put("levels_object_array_null_comparer",
        nrbf_test::BuildDictionary(three, {.arraySingleObject = true, .nullComparer = true}));
    put("levels_late_library", nrbf_test::BuildDictionary(three, {.libraryLate = true}));
    // Uses `none`, so a hashSize of 3 goes with zero records.
    put("levels_empty_pair_array", nrbf_test::BuildDictionary(none, {.emptyPairArray = true, .hashSize = 3}));
    return 0;
}
