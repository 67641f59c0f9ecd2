// The game library's entry point.
#include "App/Main.h"
#include "App/Application.h"
#include "App/CrashHandler.h"
#include "Core/Logger.h"
#include "shared/CommandLine.h"
#include "shared/TextConv.h"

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
