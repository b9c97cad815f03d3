#include "engine/storage/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/storage/browser_storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}
// Call this before anything else that may set errno, such as the unlink on the cleanup paths, or
// the message names the wrong cause.
std::string Errno() {
    return std::strerror(errno);
}

// Closes a descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Close errors can report a failed delayed write, so the writer checks them.
    bool Close() {
        // The field is cleared before the close, so the destructor can't close the same number
        // again after the system has handed it to another open.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// One write may take only part of the data: if 4096 of 10000 bytes go through, the pointer moves
// on and 5904 are left for the next pass. A size of 0 succeeds without a write.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FsyncFolder(const fs::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) return false;
    return ::fsync(dir.Get()) == 0;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path p = path;
    p += suffix;
    return p;
}

// Writes and flushes a file that nobody reads yet, under a name of its own beside `target`
// ("NAME.tmp-XXXXXX"), so two writers of one file never write into each other's temporary file.
FileResult WriteFlushed(const fs::path& target, const std::uint8_t* data, std::size_t size, fs::path& tmp) {
    std::string name = target.string() + kTemporarySuffix + "XXXXXX";
    Fd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.Get() < 0) return {false, "cannot create a file beside " + Quote(target) + ": " + Errno()};
    tmp = name;
    ::fchmod(fd.Get(), 0644);
    if (!WriteAll(fd.Get(), data, size) || ::fsync(fd.Get()) != 0 || !fd.Close()) {
        FileResult r{false, "cannot write " + Quote(tmp) + ": " + Errno()};
        ::unlink(tmp.c_str());
        return r;
    }
    return {};
}

// Replaces `requested` through a flushed temporary file beside it. Only a regular file or a new
// name is replaced; through a symbolic link, the file it names is (the link stays a link).
FileResult ReplaceFlushed(const fs::path& requested, const std::vector<std::uint8_t>& bytes) {
    if (auto refused = RefusedWriteTarget(requested)) return {false, *refused};
    std::error_code ec;
    fs::path target = requested;
    if (fs::is_symlink(requested, ec)) {
        target = fs::canonical(requested, ec);
        if (ec) return {false, "cannot follow " + Quote(requested) + ": " + ec.message()};
    }
    fs::path tmp;
    FileResult r = WriteFlushed(target, bytes.data(), bytes.size(), tmp);
    if (!r.ok) return r;
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        r = {false, "cannot rename " + Quote(tmp) + " to " + Quote(target) + ": " + Errno()};
        ::unlink(tmp.c_str());
        return r;
    }
    if (target.parent_path() != requested.parent_path() && !FsyncFolder(target.parent_path()))
        return {false, "cannot flush the folder " + Quote(target.parent_path()) + ": " + Errno()};
    return r;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& path, std::string* error,
                                                       FileReadStatus* status) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    const FileReadStatus s = ReadRegularFile(path, kMaxStoredFileSize, bytes, why);
    if (status) *status = s;
    if (s == FileReadStatus::Ok) return bytes;
    if (error) *error = std::move(why);
    return std::nullopt;
}

fs::path PreviousCopyPath(const fs::path& path) {
    return WithSuffix(path, ".prev");
}

FileResult WriteFileDurably(const fs::path& path, const std::vector<std::uint8_t>& bytes,
                            const std::vector<std::uint8_t>* keepAsPrevious, const CompanionFile* companion) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return {false, "cannot create the folder " + Quote(folder) + ": " + ec.message()};

    // The previous copy goes first: until the entry itself is replaced, both hold good data.
    if (keepAsPrevious) {
        FileResult r = ReplaceFlushed(PreviousCopyPath(path), *keepAsPrevious);
        if (!r.ok) return r;
    }
    if (companion) {
        FileResult r = ReplaceFlushed(companion->path, companion->bytes);
        if (!r.ok) return r;
    }
    FileResult r = ReplaceFlushed(path, bytes);
    if (!r.ok) return r;
    // Without this the renames themselves may not survive a power cut.
    if (!FsyncFolder(folder)) return {false, "cannot flush the folder " + Quote(folder) + ": " + Errno()};
    SyncBrowserStorage();
    return {};
}

bool IsLeftoverTemporaryFile(const fs::path& path) {
    const std::string name = path.filename().string();
    const std::size_t at = name.rfind(kTemporarySuffix);
    return at != std::string::npos && at > 0 && name.size() == at + std::strlen(kTemporarySuffix) + 6;
}

void RemoveLeftoverTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (IsLeftoverTemporaryFile(it->path()) && it->is_regular_file(kindError) && !it->is_symlink(kindError))
            ::unlink(it->path().c_str());
    }
}

std::optional<fs::path> MoveAside(const fs::path& path, std::string* error) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = path.string() + ".damaged-" + stamp;
    for (int n = 0; n < 1000; ++n) {
        // The first try has no counter, later ones end in -1 up to -999. After a successful link
        // the file has both names until the old one is unlinked, so it is never without a name.
        fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        // link() refuses an existing target, so an earlier damaged copy is never replaced.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            FsyncFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
            SyncBrowserStorage();
            return target;
        }
        // A taken name moves on to the next counter. Other link errors lead to the rename, which
        // would replace an existing target and so needs the check first.
        if (errno == EEXIST) continue;
        // No hard links on this file system: check, then rename.
        if (::access(target.c_str(), F_OK) == 0) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) {
            SyncBrowserStorage();
            return target;
        }
        if (error) *error = "cannot move " + Quote(path) + " aside: " + Errno();
        return std::nullopt;
    }
    if (error) *error = "cannot move " + Quote(path) + " aside: too many damaged copies";
    return std::nullopt;
}

}  // namespace engine
