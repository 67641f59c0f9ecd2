#pragma once
// An advisory lock on a file, held for as long as the object lives (and released by the system
// when the process ends, however it ends). Two opens of one lock file conflict even within one
// process, so a lock held here also tells this process's own second look that the file is busy.
#include <filesystem>

class FileLock {
public:
    enum class State {
        kHeld,          // this object holds the lock
        kHeldElsewhere, // another holder has it
        kUnavailable    // the lock file cannot be made or locked here (a read-only folder, say)
    };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on `path` (made empty when missing) without waiting.
    static FileLock TryTake(const std::filesystem::path& path, State* state = nullptr);

    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};
