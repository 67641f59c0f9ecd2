#include "ProgramDirectory.h"

#include "TextConv.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

struct Cache {
    std::mutex lock;
    bool computed = false;
    std::u16string directory;
    std::u16string exeName;
    std::u16string testDirectory;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Splits "dir/name.ext" into the directory (with its trailing "/") and "name.ext".
void SplitPath(std::u16string_view path, std::u16string& dir, std::u16string& file) {
    size_t slash = path.find_last_of(u'/');
    if (slash == std::u16string_view::npos) {
        dir.clear();
        file = path;
    } else {
        dir = path.substr(0, slash + 1);
        file = path.substr(slash + 1);
    }
}

std::u16string FirstCommandWord(std::u16string_view commandLine) {
    if (commandLine.empty())
        return {};
    if (commandLine[0] == u'"') {
        size_t end = commandLine.find(u'"', 1);
        return std::u16string(commandLine.substr(1, end == std::u16string_view::npos ? end : end - 1));
    }
    return std::u16string(commandLine.substr(0, commandLine.find(u' ')));
}

// Resolves a relative path against a folder: "." is skipped, ".." drops the last component.
std::u16string ResolveAgainst(std::u16string_view cwd, std::u16string_view relative) {
    std::vector<std::u16string> parts;
    auto gather = [&parts](std::u16string_view text) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(u'/', start);
            if (end == std::u16string_view::npos)
                end = text.size();
            std::u16string_view part = text.substr(start, end - start);
            if (part == u"..") {
                if (!parts.empty())
                    parts.pop_back();
            } else if (!part.empty() && part != u".") {
                parts.emplace_back(part);
            }
            start = end + 1;
        }
    };
    gather(cwd);
    gather(relative);
    std::u16string out;
    for (const auto& p : parts)
        out += u"/" + p;
    return out.empty() ? u"/" : out;
}

std::string ReadProcFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::u16string NormaliseProgramDirectory(std::u16string directory) {
    if (directory.size() >= 2) {
        size_t tail = directory.size() >= 4 ? directory.size() - 4 : 0;
        bool dotInTail = directory.find(u'.', tail) != std::u16string::npos;
        if (!dotInTail && directory.back() != u'/' && directory.back() != u'\\')
            directory.push_back(u'/');
    }
    for (auto& c : directory)
        if (c == u'\\')
            c = u'/';
    // Fold every "/./" into "/" (a run like "/././" folds all the way down).
    std::u16string folded;
    folded.reserve(directory.size());
    for (size_t i = 0; i < directory.size();) {
        if (directory.compare(i, 3, u"/./") == 0) {
            i += 2;
            continue;
        }
        folded.push_back(directory[i++]);
    }
    return folded;
}

std::u16string ComputeProgramDirectory(std::u16string_view exePath, std::u16string_view commandLine,
                                       std::u16string_view cwd) {
    std::u16string dir, file;
    SplitPath(exePath, dir, file);
    if (dir.empty()) {
        if (commandLine.empty()) {
            dir = std::u16string(cwd);
        } else {
            std::u16string token = FirstCommandWord(commandLine);
            if (!token.empty() && token[0] == u'/') {
                SplitPath(token, dir, file);
            } else {
                SplitPath(ResolveAgainst(cwd, token), dir, file);
            }
        }
    }
    return NormaliseProgramDirectory(dir);
}

const std::u16string& ProgramDirectory() {
    Cache& cache = TheCache();
    std::lock_guard guard(cache.lock);
    if (!cache.testDirectory.empty())
        return cache.testDirectory;
    if (!cache.computed) {
        std::error_code ec;
        std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        // The command line arrives NUL-separated; the first word is what the fallback needs.
        std::string cmdline = ReadProcFile("/proc/self/cmdline");
        cmdline = cmdline.substr(0, cmdline.find('\0'));
        std::string cwd = std::filesystem::current_path(ec).string();
        std::u16string exe16 = FromUtf8(exe);
        cache.directory = ComputeProgramDirectory(exe16, FromUtf8(cmdline), FromUtf8(cwd));
        std::u16string ignored;
        SplitPath(exe16.empty() ? FromUtf8(cmdline) : exe16, ignored, cache.exeName);
        cache.computed = true;
    }
    return cache.directory;
}

const std::u16string& ExecutableName() {
    ProgramDirectory();
    return TheCache().exeName;
}

std::string ProgramFilePath(std::u16string_view name) {
    return ToUtf8(ProgramDirectory() + std::u16string(name));
}

void SetProgramDirectoryForTesting(std::u16string directory) {
    Cache& cache = TheCache();
    std::lock_guard guard(cache.lock);
    cache.testDirectory = directory.empty() ? directory : NormaliseProgramDirectory(std::move(directory));
}
