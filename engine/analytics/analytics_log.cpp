/*
 * Appends events to a local file as JSON lines, opening it only when the first event is sent. Send
 * drives the rest: it opens the file if needed, builds the line, rotates if the line would pass
 * the limit, then writes and flushes. size_ tracks the file's length for that check. A failure to
 * open, rename or write ends in GiveUp, which sets dropping_ for good, so later events return
 * false at once.
 */
#include "engine/analytics/analytics_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// UTC with milliseconds, e.g. "2026-12-24T03:50:12.345Z".
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part within the second: 1500007 ms gives 7, printed as 007.
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
    return text;
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file, std::uintmax_t rotateBytes)
    : file_(std::move(file)), rotateBytes_(rotateBytes) {}

AnalyticsLog::~AnalyticsLog() {
    if (out_) std::fclose(out_);
}

AnalyticsLog& AnalyticsLog::Install(Engine& engine) {
    if (AnalyticsLog* existing = Of(engine)) return *existing;
    return *engine.AddSystem<AnalyticsLog>(engine.DataFolder() / kFileName);
}

AnalyticsLog* AnalyticsLog::Of(Engine& engine) { return engine.GetSystem<AnalyticsLog>(); }

std::filesystem::path AnalyticsLog::RotatedFile() const {
    std::filesystem::path rotated = file_;
    rotated.replace_extension(".1" + file_.extension().string());
    return rotated;
}

void AnalyticsLog::GiveUp(const std::string& reason) {
    if (out_) std::fclose(out_);
    out_ = nullptr;
    dropping_ = true;
    Log::Warning("analytics: cannot write " + file_.string() + " (" + reason + "); events are dropped");
}

bool AnalyticsLog::Open() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Only a regular file: appending to a FIFO would wait for a reader, a device is not ours.
    const int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string why = fd < 0 ? std::strerror(errno) : "not a regular file";
        if (fd >= 0) ::close(fd);
        GiveUp(why);
        return false;
    }
    size_ = static_cast<std::uintmax_t>(st.st_size);
    // Works on the bare descriptor before a stream exists; it needs the read access of O_RDWR and
    // lowers size_ if it cuts the file.
    DropTornLastLine(fd);
    // On success the stream owns fd and fclose closes both; before that each failure path closes
    // fd itself.
    out_ = ::fdopen(fd, "ab");
    if (!out_) {
        ::close(fd);
        GiveUp(std::strerror(errno));
        return false;
    }
    return true;
}

void AnalyticsLog::DropTornLastLine(int fd) {
    // A write cut short (a full disk, a crash) leaves a last line without its end. The next event
    // would be glued to it and both lost to a reader, so the fragment goes: it was never an event.
    if (size_ == 0) return;
    char last = '\n';
    if (::pread(fd, &last, 1, static_cast<off_t>(size_ - 1)) != 1 || last == '\n') return;
    std::uintmax_t keep = 0;
    char buffer[4096];
    // Searches backwards, a block at a time, for the last newline. With 10000 bytes and that
    // newline at offset 5000, the block from 5904 has none and the one from 1808 finds it at index
    // 3192, so keep is 5001. With no newline at all keep stays 0 and the file is emptied.
    for (std::uintmax_t end = size_; end > 0 && keep == 0;) {
        const std::uintmax_t start = end > sizeof buffer ? end - sizeof buffer : 0;
        const ssize_t n = ::pread(fd, buffer, static_cast<std::size_t>(end - start), static_cast<off_t>(start));
        if (n <= 0) return;
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buffer[i] == '\n') {
                keep = start + static_cast<std::uintmax_t>(i) + 1;
                break;
            }
        end = start;
    }
    if (::ftruncate(fd, static_cast<off_t>(keep)) != 0) return;
    Log::Warning("analytics: dropped the torn last line of " + file_.string() + " (" +
                 std::to_string(size_ - keep) + " bytes, from an interrupted write)");
    size_ = keep;
}

bool AnalyticsLog::Rotate() {
    std::fclose(out_);
    out_ = nullptr;
    std::error_code ec;
    // Replaces the file left by the previous rotation, so at most one older file is kept.
    std::filesystem::rename(file_, RotatedFile(), ec);
    if (ec) {
        GiveUp("rotating to " + RotatedFile().filename().string() + ": " + ec.message());
        return false;
    }
    return Open();
}

bool AnalyticsLog::Send(const std::string& event, const AnalyticsParams& params) {
    if (dropping_) return false;
    if (!out_ && !Open()) return false;
    nlohmann::ordered_json line = {{"time", UtcNow()}, {"event", event}, {"params", params}};
    // Text from scenes is not guaranteed UTF-8; replace bad bytes rather than lose the event.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // Checked before the write, so a line is not split over two files. With a limit of 1000 and
    // size_ at 950, a line of 60 bytes rotates first, while one of 50 still fits. An empty file is
    // not rotated, so a line longer than the limit is written whole.
    if (size_ > 0 && size_ + text.size() > rotateBytes_ && !Rotate()) return false;
    // fwrite may only fill the buffer, so a full disk can show up first in fflush.
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
        GiveUp(std::strerror(errno));
        return false;
    }
    size_ += text.size();
    return true;
}

}  // namespace engine
