#pragma once
// One game per data folder. Both stores load once and rewrite whole entries, so two copies of the
// game on one folder would each write back what they read at start, and the last one to save would
// undo the other's progress. The copy that starts second is therefore refused: it holds no lock
// and must not open the stores.
//
// The lock is an advisory lock (flock) on "nilo.lock" in the folder, held for the life of the
// process; the file says which process holds it. Engines of one process share it, so tests and
// tools that start several engines on one folder are one writer, as they are one process.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "nilo.lock";

    enum class Status {
        Held,         // this process holds the folder
        InUse,        // another process holds it: this one must not save there
        Unavailable,  // no lock can be taken (the folder cannot be made or written): saving will fail
                      // too, and is reported when it does
    };

    struct Result {
        Status status = Status::Unavailable;
        std::shared_ptr<DataFolderLock> lock;  // set when Held; the lock lasts while a copy is kept
        std::string reason;                    // for InUse and Unavailable: one line naming the folder
    };

    // Takes the lock on `folder` (made when missing), or shares the one this process holds. Once
    // held, temporary files that a crashed writer left there are removed.
    static Result Acquire(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    DataFolderLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}

    std::filesystem::path folder_;
    int fd_;
};

}  // namespace engine
