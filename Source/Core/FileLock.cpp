#include "Core/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

FileLock::~FileLock() {
    Release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock FileLock::TryTake(const std::filesystem::path& path, State* state) {
    auto tell = [state](State s) {
        if (state)
            *state = s;
    };
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        tell(State::kUnavailable);
        return FileLock();
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        tell(busy ? State::kHeldElsewhere : State::kUnavailable);
        return FileLock();
    }
    tell(State::kHeld);
    return FileLock(fd);
}

void FileLock::Release() {
    if (fd_ < 0)
        return;
    ::close(fd_); // closing the last descriptor of the open file gives the lock back
    fd_ = -1;
}
