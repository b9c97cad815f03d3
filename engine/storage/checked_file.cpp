/*
 * Reads a stored file, checks its content and falls back to the previous copy where that is
 * allowed. TryRead sorts one path into an outcome; ReadCheckedFile runs it on the file and then
 * perhaps on the copy, building a single log line on the way. The outcome decides what may be
 * written: a damaged file is replaced by a good copy, an unreadable one is left untouched.
 */
#include "engine/storage/checked_file.h"

#include "engine/core/log.h"
#include "engine/storage/durable_file.h"

namespace engine {

namespace {

enum class Outcome { Good, Missing, Unreadable, Damaged };

struct Attempt {
    Outcome outcome = Outcome::Missing;
    std::vector<std::uint8_t> bytes;
    std::string report;  // for Damaged: what was wrong and where the file went; for Unreadable: why
};

// Not a pure read: a file found damaged is moved aside before this returns, so a second call would
// normally find it missing.
Attempt TryRead(const std::filesystem::path& path, const ContentCheck& check) {
    Attempt a;
    std::string error;
    FileReadStatus status = FileReadStatus::Ok;
    auto bytes = ReadWholeFile(path, &error, &status);
    if (status == FileReadStatus::Missing) return a;
    if (status == FileReadStatus::NotRegular || status == FileReadStatus::Failed) {
        a.outcome = Outcome::Unreadable;
        a.report = error;
        return a;
    }
    std::optional<std::string> problem;
    // The reader gave no bytes, yet the status is none of those handled above, so its own error
    // serves as the description of the damage.
    if (!bytes) {
        problem = error;
    } else {
        problem = check(*bytes);
    }
    if (!problem) {
        a.outcome = Outcome::Good;
        a.bytes = std::move(*bytes);
        return a;
    }
    a.outcome = Outcome::Damaged;
    std::string moveError;
    if (auto moved = MoveAside(path, &moveError))
        a.report = "is damaged (" + *problem + "); kept it as '" + moved->string() + "'";
    else
        a.report = "is damaged (" + *problem + ") and could not be kept aside: " + moveError;
    return a;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadCheckedFile(const std::filesystem::path& path,
                                                         std::string_view what, const ContentCheck& check,
                                                         Fallback fallback, std::optional<std::string>* unreadable) {
    // Cleared first, so a caller that reuses the variable does not see the reason from an earlier
    // read.
    if (unreadable) unreadable->reset();
    Attempt main = TryRead(path, check);
    if (main.outcome == Outcome::Good) return std::move(main.bytes);
    // A missing file ends here without a log line, and the previous copy is not tried.
    if (main.outcome == Outcome::Missing) return std::nullopt;
    if (main.outcome == Outcome::Unreadable) {
        if (unreadable) *unreadable = main.report;
        std::string line = std::string(what) + " cannot be read (" + main.report + "); left it as it is";
        std::optional<std::vector<std::uint8_t>> result;
        if (fallback == Fallback::ToPreviousCopy) {
            // The copy goes through the same check, so it too is moved aside if it is damaged. A
            // good one is only returned here, not written to the path.
            Attempt prev = TryRead(PreviousCopyPath(path), check);
            if (prev.outcome == Outcome::Good) {
                line += " and went back to the copy from before the last save";
                result = std::move(prev.bytes);
            }
        }
        if (!result) line += "; going on as if it were missing";
        if (!unreadable) Log::Warning(line);
        return result;
    }

    std::string line = std::string(what) + " " + main.report;
    if (fallback == Fallback::None) {
        Log::Warning(line);
        return std::nullopt;
    }
    Attempt prev = TryRead(PreviousCopyPath(path), check);
    if (prev.outcome == Outcome::Good) {
        // A failed write only adds its error to the log line: the good bytes are still returned,
        // and the next read will not find them at this path.
        FileResult restored = WriteFileDurably(path, prev.bytes);
        line += restored.ok ? "; went back to the copy from before the last save"
                            : "; went back to the copy from before the last save, but " + restored.error;
        Log::Warning(line);
        return std::move(prev.bytes);
    }
    // By now both reads have failed, so the line tells what became of the copy too; a copy that is
    // simply missing adds nothing.
    if (prev.outcome == Outcome::Damaged) line += "; its previous copy " + prev.report;
    if (prev.outcome == Outcome::Unreadable) line += "; its previous copy cannot be read (" + prev.report + ")";
    line += "; going on as if it were missing";
    Log::Warning(line);
    return std::nullopt;
}

}  // namespace engine
