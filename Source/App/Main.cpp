// The game library's entry point.
#include "App/Main.h"
#include "App/Application.h"
#include "App/CrashHandler.h"
#include "Core/Logger.h"
#include "Learning/ReportFiles.h"
#include "Net/SocketMgr.h"
#include "Platform/PosixSocketApi.h"
#include "Profiles/ReplayFiles.h"
#include "shared/CommandLine.h"
#include "shared/TextConv.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>

namespace {
constexpr const char16_t* kLogSource = u"Source/Main";

// "/log" sends the log to the terminal, "/log FILE" to a file: the game attaches no sink otherwise.
void AttachLogSinks(const CommandLine* commandLine) {
    if (!commandLine)
        return;
    for (const auto& option : commandLine->Options()) {
        if (option.name != u"log")
            continue;
        if (option.values.empty()) {
            Logger::Get().AddSink(std::make_unique<StderrLogSink>());
            continue;
        }
        auto file = std::make_unique<FileLogSink>(ToUtf8(option.values.front()));
        if (file->IsOpen())
            Logger::Get().AddSink(std::move(file));
        else
            StderrLogSink().Write(u"Kelvado: cannot open the log file " + option.values.front());
    }
}

// The system's sockets, and "/lan-address ADDRESS/PREFIX": the network (and so the interface) LAN
// games are announced on, instead of the first one that can broadcast.
void SetUpSockets(const CommandLine* commandLine) {
    SocketMgr& sockets = SocketMgr::Instance();
    sockets.SetApi(&PosixSocketApi::Get());
    if (!commandLine)
        return;
    for (const auto& option : commandLine->Options()) {
        if (option.name != u"lan-address")
            continue;
        uint32_t address = 0;
        uint32_t mask = 0;
        if (option.values.size() == 1 && SocketMgr::ParseAddressWithPrefix(option.values[0], address, mask))
            sockets.PinLocalAddress(address, mask);
        else
            LOG_WARNING(u"The option lan-address takes ADDRESS/PREFIX, such as 192.168.1.10/24; ignored.");
    }
}
// "--report": the progress report, written without opening a window or a sound device.
int RunReportCommand(const CommandLine& commandLine) {
    ReportRequest request;
    std::string error;
    if (!ParseReportRequest(commandLine, std::time(nullptr), request, error)) {
        std::fprintf(stderr, "kelvado: %s\n", error.c_str());
        return 1;
    }
    std::string report;
    const int status = RunReport(request, report, error);
    if (!error.empty())
        std::fputs(error.c_str(), stderr);
    if (status == 0 && !report.empty()) {
        std::fwrite(report.data(), 1, report.size(), stdout);
        if (std::fflush(stdout) != 0) {
            std::fputs("kelvado: the report could not be written to the standard output\n", stderr);
            return 1;
        }
    }
    return status;
}

// "--verify-replay FILE": plays a replay through without a window or sound and checks that it
// ends as its game did.
int RunVerifyReplayCommand(const CommandLine& commandLine) {
    std::u16string file;
    for (const auto& option : commandLine.Options())
        if (option.name == u"verify-replay" && option.values.size() == 1)
            file = option.values.front();
    if (file.empty()) {
        std::fputs("kelvado: --verify-replay takes one FILE\n", stderr);
        return 1;
    }
    std::string report;
    std::string error;
    const int status = VerifyReplay(std::filesystem::path(ToUtf8(file)), report, error);
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    if (!error.empty())
        std::fprintf(stderr, "kelvado: %s\n", error.c_str());
    return status;
}
} // namespace

void RunFirewallTest() {
    LOG_NOTE(u"Initializizing the network manager");
    try {
        RunNetworkSelfTest();
    } catch (const std::exception&) {
        LOG_ERROR(u"An exception occurred while testing the firewall");
    } catch (...) {
        LOG_ERROR(u"An exception occurred while testing the firewall");
    }
    LOG_NOTE(u"Finished testing firewall");
}

extern "C" __attribute__((visibility("default"))) int RunGame(void* instance, CommandLine* commandLine,
                                                              const char16_t* caption) {
    InstallCrashHandler();
    AttachLogSinks(commandLine);
    SetUpSockets(commandLine);

    if (commandLine && commandLine->HasOption(u"report")) {
        const int status = RunReportCommand(*commandLine);
        Logger::Get().Close();
        return status;
    }

    if (commandLine && commandLine->HasOption(u"verify-replay")) {
        const int status = RunVerifyReplayCommand(*commandLine);
        Logger::Get().Close();
        return status;
    }

    if (commandLine && commandLine->HasOption(u"testFirewall")) {
        LOG_NOTE(u"Testing firewall");
        RunFirewallTest();
        Logger::Get().Close();
        return 0;
    }

    Application::InstallRealDevices();
    Application& application = Application::Get();
    if (!application.Startup(instance, commandLine, caption)) {
        Logger::Get().Close();
        return 0;
    }
    LOG_NOTE(u"Entering game...");
    application.MainLoop();
    LOG_NOTE(u"Terminating game...");
    application.Shutdown();
    return 0;
}
