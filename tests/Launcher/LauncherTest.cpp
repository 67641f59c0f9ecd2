// Runs the real launcher as a player would, from a folder of the test's making.
#include "Launcher.h"

#include "shared/TextConv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

class LauncherRun : public testing::Test {
protected:
    void SetUp() override {
        bin_ = std::getenv("KELVADO_BIN_DIR");
        dir_ = fs::path(testing::TempDir()) / ("kelvado-launcher-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(bin_ / "kelvado", dir_ / "kelvado");
    }
    void TearDown() override { fs::remove_all(dir_); }

    RunResult Launch(const std::string& args) {
        return RunCommand("env KELVADO_NO_MESSAGE_BOX=1 SDL_VIDEODRIVER=dummy " + Quote(dir_ / "kelvado") +
                          " " + args);
    }
    void WriteUpdater() {
        std::ofstream script(dir_ / "KelvadoUpdater");
        script << "#!/bin/sh\necho \"$@\" > " << Quote(dir_ / "updater-ran") << "\n";
        script.close();
        fs::permissions(dir_ / "KelvadoUpdater", fs::perms::owner_all);
    }
    bool UpdaterRan(std::string& args, std::chrono::milliseconds wait) {
        auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(dir_ / "updater-ran");
            if (in && std::getline(in, args))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    fs::path bin_;
    fs::path dir_;
};

TEST_F(LauncherRun, MissingGameLibraryIsReportedWithThePathItTried) {
    RunResult r = Launch("/noupdate");
    EXPECT_EQ(r.exitCode, 1);
    // The reason is the loader's own (dlerror), not an errno that dlopen never sets.
    EXPECT_NE(r.output.find("Failed to load " + (dir_ / "libKelvado.so").string() +
                            " please reinstall Kelvado.\nError message: " +
                            (dir_ / "libKelvado.so").string() + ": cannot open shared object file"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Error code: 0"), std::string::npos) << r.output;
}

TEST_F(LauncherRun, LibraryWithoutTheEntryPointIsRejected) {
    fs::copy_file(bin_ / "libkv_test_not_a_game.so", dir_ / "libKelvado.so");
    RunResult r = Launch("--noupdate");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Invalid libKelvado.so file, please reinstall Kelvado: Numberland."),
              std::string::npos)
        << r.output;
}

TEST_F(LauncherRun, UpdaterStartsSilentlyUnlessTurnedOff) {
    WriteUpdater();
    std::string args;
    Launch("/noupdate");
    EXPECT_FALSE(UpdaterRan(args, std::chrono::milliseconds(300)));
    Launch("");
    ASSERT_TRUE(UpdaterRan(args, std::chrono::seconds(10)));
    EXPECT_EQ(args, "/silent");
}

TEST_F(LauncherRun, FirewallTestRunsTheGameLibraryWithoutAWindow) {
    fs::copy_file(bin_ / "libKelvado.so", dir_ / "libKelvado.so");
    // No display at all: the self-test must not need one.
    RunResult r =
        RunCommand("env -u DISPLAY KELVADO_NO_MESSAGE_BOX=1 SDL_VIDEODRIVER=none " + Quote(dir_ / "kelvado") +
                   " --noupdate /testFirewall /log /lan-address 127.0.0.1/8");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Testing firewall (Note: Source/Main on line "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Finished testing firewall (Note: Source/Main"), std::string::npos) << r.output;
    // The real network manager ran, on the loopback the option pinned.
    for (const char* line :
         {"Local network address pinned to 127.0.0.1, mask 255.0.0.0",
          "Testing creation of a UDP sender/receiver connection (Note: Source/NetworkMgr",
          "Created LAN listener on port 12345", "Create LAN broadcaster to send to port 1234",
          "Terminating the network manager (Note: Source/Main"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    EXPECT_EQ(r.output.find("window"), std::string::npos) << r.output;
}

TEST_F(LauncherRun, HelpAndVersionNeedNoGameLibrary) {
    RunResult help = Launch("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--windowed"), std::string::npos);
    RunResult version = Launch("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "Kelvado: Numberland 1.1\n");
}

TEST(LauncherText, FailureMessageCarriesTheReason) {
    EXPECT_EQ(LoadFailureMessage("/g/libKelvado.so", "no such file"),
              "Failed to load /g/libKelvado.so please reinstall Kelvado.\nError message: no such file");
    EXPECT_EQ(LoadFailureMessage("/g/libKelvado.so", ""),
              "Failed to load /g/libKelvado.so please reinstall Kelvado.");
}

TEST(LauncherText, CaptionIsStoredScrambled) {
    const char16_t* stored = ScrambledCaption();
    ASSERT_GT(stored[0], 0);
    ASSERT_LE(stored[0], 64);
    std::u16string decoded;
    for (int i = 1; i <= stored[0]; ++i) {
        EXPECT_EQ(stored[i] % 3, 0);
        decoded.push_back(static_cast<char16_t>(stored[i] / 3));
    }
    EXPECT_EQ(decoded, u"Welcome to Numberland!");
}

} // namespace
