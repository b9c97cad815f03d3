/*
 * Reads a whole file into a string or byte vector through one shared template, and decides whether
 * a path may be written over. Reading opens the path first and then asks the descriptor for type
 * and size, so both answers concern the very file whose bytes follow. A failed read gives a status
 * and a one-line error, while the write check returns its reason directly and opens nothing.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string Quote(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

template <class Buffer>
FileReadStatus ReadInto(const std::filesystem::path& path, std::uintmax_t maxBytes, Buffer& out, std::string& error) {
    // Cleared up front, but a failure partway leaves the bytes read so far in out; only Ok means
    // the content is complete.
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever. It changes
    // nothing for the regular files that are read below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because building the message may change errno before the ENOENT test.
        const int err = errno;
        error = "cannot open " + Quote(path) + ": " + std::strerror(err);
        return err == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
    }
    // Closes the descriptor on each return below, and also if growing the buffer throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + Quote(path) + ": " + std::strerror(errno);
        return FileReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = Quote(path) + " is " + KindOf(st.st_mode) + ", not a file";
        return FileReadStatus::NotRegular;
    }
    auto tooLarge = [&] {
        error = Quote(path) + " is larger than " + DescribeSize(maxBytes) + ", more than such a file can be";
        return FileReadStatus::TooLarge;
    };
    // A file of exactly maxBytes passes. The reported size only rejects early and sizes the
    // reserve; the loop reads on until end of file.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal arrived before any byte was read, so the same read is tried again.
            if (errno == EINTR) continue;
            error = "cannot read " + Quote(path) + ": " + std::strerror(errno);
            return FileReadStatus::Failed;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same bound.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        out.insert(out.end(), buffer, buffer + n);
    }
    return FileReadStatus::Ok;
}

}  // namespace

FileReadStatus ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out,
                               std::string& error) {
    return ReadInto(path, maxBytes, out, error);
}

FileReadStatus ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                               std::vector<std::uint8_t>& out, std::string& error) {
    return ReadInto(path, maxBytes, out, error);
}

std::optional<std::string> RefusedWriteTarget(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;  // a new name
        return "cannot write " + Quote(path) + ": " + std::strerror(errno);
    }
    // lstat described the link itself; stat refills st from its target, so the type test below
    // judges what the link leads to.
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return Quote(path) + " is a symbolic link to nothing, not a file";
        return "cannot write " + Quote(path) + ": " + std::strerror(errno);
    }
    if (S_ISREG(st.st_mode)) return std::nullopt;
    return Quote(path) + " is " + KindOf(st.st_mode) + ", not a file";
}

std::string DescribeSize(std::uintmax_t bytes) {
    // Larger units are used only for exact multiples, so nothing is rounded: 2097152 gives "2
    // MiB", 1536 gives "1536 bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace engine
