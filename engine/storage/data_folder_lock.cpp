#include "engine/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/storage/durable_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The locks this process holds, by folder. flock belongs to an open file, so a second open() of the
// lock file in this same process would be refused as if it were another copy.
std::mutex& HeldMutex() {
    static std::mutex m;
    return m;
}
std::map<fs::path, std::weak_ptr<DataFolderLock>>& Held() {
    static std::map<fs::path, std::weak_ptr<DataFolderLock>> held;
    return held;
}

// The folder's identity, so that "dir", "./dir" and a link to it are one folder.
fs::path KeyOf(const fs::path& folder) {
    std::error_code ec;
    fs::path key = fs::canonical(folder, ec);
    return ec ? fs::absolute(folder, ec).lexically_normal() : key;
}

std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid.push_back(text[i]);
    return pid.empty() ? "" : " (process " + pid + ")";
}

}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const fs::path& folder) {
    Result result;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        result.reason = "cannot make the data folder " + Quote(folder) + ": " + ec.message();
        return result;
    }
    std::lock_guard<std::mutex> guard(HeldMutex());
    const fs::path key = KeyOf(folder);
    if (auto held = Held()[key].lock()) {
        result.status = Status::Held;
        result.lock = std::move(held);
        return result;
    }
    const fs::path file = folder / kFileName;
    // O_NOFOLLOW and O_NONBLOCK: a link or a FIFO put in its place is neither followed nor waited on.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        result.reason = "cannot lock the data folder " + Quote(folder) + ": " + std::strerror(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.reason = "cannot lock the data folder " + Quote(folder) + ": " + Quote(file) + " is not a file";
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            result.status = Status::InUse;
            result.reason = "the data folder " + Quote(folder) + " is in use by another copy of the game" +
                            HolderOf(fd) + "; close it first, or give this one its own --data-dir";
        } else {
            result.reason = "cannot lock the data folder " + Quote(folder) + ": " + std::strerror(err);
        }
        ::close(fd);
        return result;
    }
    // Only for the person who finds the file: the lock itself is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    RemoveLeftoverTemporaryFiles(folder);
    result.status = Status::Held;
    result.lock.reset(new DataFolderLock(key, fd));
    Held()[key] = result.lock;
    return result;
}

DataFolderLock::~DataFolderLock() {
    // Closing the file releases the lock; the file stays, so the next copy never races its creation.
    ::close(fd_);
    std::lock_guard<std::mutex> guard(HeldMutex());
    auto it = Held().find(folder_);
    if (it != Held().end() && it->second.expired()) Held().erase(it);
}

}  // namespace engine
