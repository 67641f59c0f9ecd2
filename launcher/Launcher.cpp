#include "Launcher.h"

#include "Options.h"

#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"
#include "shared/Translate.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// Shown on the title screen, in the player's language there.
constexpr std::u16string_view kCaption = TrMark(u"Welcome to Numberland!");

constexpr auto MakeScrambledCaption() {
    std::array<char16_t, kCaption.size() + 2> stored{};
    stored[0] = static_cast<char16_t>(kCaption.size());
    for (size_t i = 0; i < kCaption.size(); ++i)
        stored[i + 1] = static_cast<char16_t>(kCaption[i] * 3);
    return stored;
}
static_assert(kCaption.size() <= 64, "the stored caption holds at most 64 units");
constexpr auto kScrambledCaption = MakeScrambledCaption();

} // namespace

const char16_t* ScrambledCaption() {
    return kScrambledCaption.data();
}

void ShowLauncherError(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kLauncherTitle, text.c_str());
    // With no display this fails at once rather than hanging, which is all we need.
    if (std::getenv("KELVADO_NO_MESSAGE_BOX") == nullptr)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kLauncherTitle, text.c_str(), nullptr);
}

std::string LoadFailureMessage(const std::string& path, const std::string& reason) {
    std::string text = "Failed to load " + path + " please reinstall Kelvado.";
    if (!reason.empty())
        text += "\nError message: " + reason.substr(0, 512);
    return text;
}

bool StartUpdater(const std::string& directory) {
    std::string path = directory + kUpdaterName;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;

    // The updater runs on its own: no terminal input, and no descriptors of ours beyond the
    // standard three (everything else is opened close-on-exec).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    char silent[] = "/silent";
    char* argv[] = {path.data(), silent, nullptr};
    pid_t pid = 0;
    int result = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0;
}

void* LoadGameLibrary(const std::string& directory) {
    void* library = dlopen(kGameLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library)
        return library;
    std::string path = directory + kGameLibraryName;
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library)
        return library;
    // dlopen reports through dlerror, not errno.
    const char* reason = dlerror();
    ShowLauncherError(LoadFailureMessage(path, reason ? reason : "no reason given"));
    return nullptr;
}

int LauncherMain(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            UseEnvironmentLanguage();
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::puts(kVersionText);
            return 0;
        }
    }

    CommandLine commandLine;
    commandLine.ParseArguments(argc, argv);

    const std::string directory = ToUtf8(ProgramDirectory());
    // A report or a replay check is a command run from a terminal or a script: no updater behind it.
    if (!commandLine.HasOption(u"noupdate") && !commandLine.HasOption(u"report") &&
        !commandLine.HasOption(u"verify-replay"))
        StartUpdater(directory);

    void* library = LoadGameLibrary(directory);
    if (!library)
        return 1;
    auto runGame = reinterpret_cast<RunGameFunction>(dlsym(library, "RunGame"));
    if (!runGame) {
        ShowLauncherError("Invalid " + std::string(kGameLibraryName) +
                          " file, please reinstall Kelvado: Numberland.");
        dlclose(library);
        return 1;
    }
    const int status = runGame(nullptr, &commandLine, ScrambledCaption());
    dlclose(library);
    return status;
}
