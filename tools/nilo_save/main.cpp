// nilo-save: look at and write the game's saved entries.
//   nilo-save dump FILE             print the entry as JSON
//   nilo-save write KIND FILE       read JSON on standard input and save it as FILE (KIND: levels, bool, int)
//   nilo-save --help | --version    to standard output
// Exit status: 0 done, 1 the file or the input was refused (one line on stderr says why), 2 usage.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/core/file_read.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/saved_entry.h"
#include "engine/storage/saved_game_store.h"
#include "nilo_save/entry_json.h"
#include "progress/LevelRecord.h"

namespace {

using engine::nrbf::EntryShape;

constexpr const char* kUsage =
    "usage: nilo-save dump FILE\n"
    "       nilo-save write KIND FILE   (KIND: levels, bool or int; the JSON comes on standard input)\n"
    "       nilo-save --help | --version\n";
constexpr const char* kHelp =
    "Looks at and writes the saved entries of the game nilo (in ~/.local/share/nilo, one file each).\n"
    "  dump FILE         print the entry in FILE as JSON\n"
    "  write KIND FILE   read JSON on standard input and save it as FILE; KIND is levels (levelsData),\n"
    "                    bool (isConsent) or int (losePanelUITutorial). FILE is replaced only once the\n"
    "                    new one is completely written.\n"
    "Exit status: 0 done, 1 the file or the input was refused (one line on stderr says why), 2 usage.\n";

int Refuse(const std::string& message) {
    std::fprintf(stderr, "nilo-save: %s\n", message.c_str());
    return 1;
}

int Usage(const char* problem) {
    std::fprintf(stderr, "nilo-save: %s\n%s", problem, kUsage);
    return 2;
}

int Dump(const std::string& file) {
    std::string error;
    auto bytes = engine::ReadWholeFile(file, &error);
    if (!bytes) return Refuse(error);
    engine::nrbf::ReadError readError;
    auto entry = engine::nrbf::Decode(*bytes, nilo::kLevelRecordSchema, &readError);
    if (!entry) return Refuse(file + ": not a saved entry: " + readError.ToString());
    std::cout << nilo_save::ToJson(*entry).dump(2) << "\n";
    return 0;
}

int Write(const std::string& kindName, const std::string& file) {
    EntryShape shape;
    if (kindName == "levels")
        shape = EntryShape::Dictionary(nilo::kLevelRecordSchema);
    else if (kindName == "bool")
        shape = EntryShape::Bool();
    else if (kindName == "int")
        shape = EntryShape::Int();
    else
        return Usage(("unknown KIND '" + kindName + "'").c_str());

    // The input is held to a bound too: JSON text for a saved entry is a few times its size.
    constexpr std::size_t kMaxInput = 4 * engine::kMaxStoredFileSize;
    std::string text;
    char buffer[16384];
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        if (text.size() > kMaxInput)
            return Refuse("standard input: more than " + engine::DescribeSize(kMaxInput) + " of JSON");
    }
    nlohmann::json json;
    std::string error;
    if (!engine::ParseJsonText(text, "standard input", json, error)) return Refuse(error);
    auto entry = nilo_save::FromJson(json, shape, kindName, &error);
    if (!entry) return Refuse("standard input: " + error);
    const std::vector<std::uint8_t> bytes = engine::nrbf::Encode(*entry);
    if (bytes.size() > engine::kMaxStoredFileSize)
        return Refuse(file + ": the entry would take " + std::to_string(bytes.size()) + " bytes, more than the " +
                      engine::DescribeSize(engine::kMaxStoredFileSize) + " a saved entry can hold; nothing written");

    // A game running on this folder would write its own progress back over this entry.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path().empty()
                                             ? std::filesystem::path(".")
                                             : std::filesystem::path(file).parent_path();
    std::error_code ec;
    std::shared_ptr<engine::DataFolderLock> held;
    if (std::filesystem::exists(folder / engine::DataFolderLock::kFileName, ec)) {
        engine::DataFolderLock::Result lock = engine::DataFolderLock::Acquire(folder);
        if (lock.status == engine::DataFolderLock::Status::InUse) return Refuse(lock.reason + "; nothing written");
        held = std::move(lock.lock);
    }
    // Same rules as the game's store: a good entry of this kind becomes the previous copy, a
    // damaged one is moved aside with a warning, never overwritten; its digest file follows.
    engine::FileResult r = engine::WriteSavedEntryFile(file, bytes, shape, "'" + file + "'");
    if (!r.ok) return Refuse(r.error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::puts("nilo-save " NILO_VERSION);
        return 0;
    }
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        std::fprintf(stderr, "nilo-save: %s%.*s\n", level == engine::LogLevel::Warning ? "warning: " : "",
                     static_cast<int>(message.size()), message.data());
    });
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    if (args.size() == 3 && args[0] == "write") return Write(args[1], args[2]);
    return Usage(args.empty() ? "no command given" : "unknown command or wrong number of arguments");
}
