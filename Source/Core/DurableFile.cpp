#include "Core/DurableFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::function<int(FileWriteStep)>& WriteFault() {
    static std::function<int(FileWriteStep)> fault;
    return fault;
}

// The error a test asks this step to fail with; errno is set to it, as the system would.
int InjectedFault(FileWriteStep step) {
    const int error = WriteFault() ? WriteFault()(step) : 0;
    if (error)
        errno = error;
    return error;
}

std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

void Report(std::string* detail, std::string text) {
    if (detail)
        *detail = std::move(text);
}

// The rename is only durable once the folder's own entry list has reached the disk.
bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A replacement keeps the old file's permissions; a new file gets the usual ones.
mode_t ModeFor(const std::filesystem::path& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        return old.st_mode & 07777;
    return 0644;
}

} // namespace

FileWriteResult WriteFileAtomically(const std::filesystem::path& path,
                                    const std::function<bool(std::ofstream&)>& write, std::string* detail,
                                    int* systemError) {
    if (systemError)
        *systemError = 0;
    auto failed = [&](FileWriteResult result, std::string text, int error) {
        Report(detail, std::move(text));
        if (systemError)
            *systemError = error;
        return result;
    };
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A hidden name that no reader of the folder takes for the file itself.
    std::string temporaryName(1, '.');
    temporaryName.append(path.filename().string()).append(".XXXXXX");
    const std::string pattern = (folder / temporaryName).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = InjectedFault(FileWriteStep::kCreate) ? -1 : ::mkstemp(name.data());
    if (fd < 0)
        return failed(FileWriteResult::kCannotCreate, SystemError("cannot create a temporary file"), errno);
    const std::filesystem::path temporary(name.data());
    auto giveUp = [&](FileWriteResult result, std::string text, int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return failed(result, std::move(text), error);
    };

    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return giveUp(FileWriteResult::kCannotCreate, "cannot open the temporary file", errno);
        errno = 0;
        if (!write(out))
            return giveUp(FileWriteResult::kWriteFailed, "the content could not be written", errno);
        out.close();
        if (out.fail() || InjectedFault(FileWriteStep::kWrite)) {
            const int error = errno;
            return giveUp(FileWriteResult::kWriteFailed,
                          error ? SystemError("writing the temporary file failed")
                                : "writing the temporary file failed (disk full?)",
                          error);
        }
    }
    if (::fchmod(fd, ModeFor(path)) != 0)
        return giveUp(FileWriteResult::kWriteFailed, SystemError("fchmod"), errno);
    if (InjectedFault(FileWriteStep::kSync) || ::fsync(fd) != 0)
        return giveUp(FileWriteResult::kWriteFailed, SystemError("fsync"), errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failed(FileWriteResult::kWriteFailed, SystemError("close"), error);
    }
    if (InjectedFault(FileWriteStep::kReplace) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        const std::string text = SystemError("rename");
        ::unlink(temporary.c_str());
        return failed(FileWriteResult::kCannotReplace, text, error);
    }
    if (!SyncFolder(folder))
        Report(detail, SystemError("fsync of the folder"));
    return FileWriteResult::kWritten;
}

void SetFileWriteFaultForTesting(std::function<int(FileWriteStep)> fault) {
    WriteFault() = std::move(fault);
}

namespace {
// A copy of the bytes into a new file that must not exist yet.
bool CopyInto(const std::filesystem::path& from, const std::filesystem::path& to, bool& taken) {
    taken = false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        taken = errno == EEXIST;
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 || ::write(out, buffer, static_cast<size_t>(n)) != n) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}
} // namespace

std::filesystem::path KeepCopyAside(const std::filesystem::path& file, const std::string& stem,
                                    std::string* detail) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
    const std::filesystem::path folder = file.parent_path();
    for (int n = 1; n < 1000; ++n) {
        std::string name = stem + stamp;
        if (n > 1)
            name += "-" + std::to_string(n);
        const std::filesystem::path aside = folder / name;
        // A second name for the same bytes costs no space; a folder that has no such names gets
        // a copy.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            SyncFolder(folder);
            return aside;
        }
        if (errno == EEXIST)
            continue;
        bool taken = false;
        if (CopyInto(file, aside, taken)) {
            SyncFolder(folder);
            return aside;
        }
        if (taken)
            continue;
        Report(detail, SystemError("cannot keep a copy"));
        return {};
    }
    Report(detail, "every name for the copy is taken");
    return {};
}

std::vector<LeftoverTemporary> LeftoverTemporaries(const std::filesystem::path& folder) {
    std::vector<LeftoverTemporary> found;
    constexpr size_t kRandomPart = 6; // mkstemp's XXXXXX
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return found;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 2 + 1 + kRandomPart || name[0] != '.' || name[name.size() - kRandomPart - 1] != '.')
            continue;
        if (!entry.is_regular_file(ec))
            continue;
        found.push_back({name.substr(1, name.size() - kRandomPart - 2), entry.path()});
    }
    return found;
}

bool IsWritableFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool WriteWholeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::string detail;
    const FileWriteResult result = WriteFileAtomically(
        path,
        [bytes](std::ofstream& out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return out.good();
        },
        &detail);
    if (result == FileWriteResult::kWritten)
        return true;
    error = "cannot write " + path.string() + " (" + detail + ")";
    return false;
}
