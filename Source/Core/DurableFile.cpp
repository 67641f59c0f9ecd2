#include "Core/DurableFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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
                                    const std::function<bool(std::ofstream&)>& write, std::string* detail) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A hidden name that no reader of the folder takes for the file itself.
    std::string temporaryName(1, '.');
    temporaryName.append(path.filename().string()).append(".XXXXXX");
    const std::string pattern = (folder / temporaryName).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        Report(detail, SystemError("cannot create a temporary file"));
        return FileWriteResult::kCannotCreate;
    }
    const std::filesystem::path temporary(name.data());
    auto giveUp = [&](FileWriteResult result, std::string text) {
        ::close(fd);
        ::unlink(temporary.c_str());
        Report(detail, std::move(text));
        return result;
    };

    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return giveUp(FileWriteResult::kCannotCreate, "cannot open the temporary file");
        if (!write(out))
            return giveUp(FileWriteResult::kWriteFailed, "the content could not be written");
        out.close();
        if (out.fail())
            return giveUp(FileWriteResult::kWriteFailed, "writing the temporary file failed (disk full?)");
    }
    if (::fchmod(fd, ModeFor(path)) != 0)
        return giveUp(FileWriteResult::kWriteFailed, SystemError("fchmod"));
    if (::fsync(fd) != 0)
        return giveUp(FileWriteResult::kWriteFailed, SystemError("fsync"));
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        Report(detail, SystemError("close"));
        return FileWriteResult::kWriteFailed;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string text = SystemError("rename");
        ::unlink(temporary.c_str());
        Report(detail, text);
        return FileWriteResult::kCannotReplace;
    }
    if (!SyncFolder(folder))
        Report(detail, SystemError("fsync of the folder"));
    return FileWriteResult::kWritten;
}

bool IsWritableFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}
