#include "App/CrashHandler.h"

#include "App/Application.h"
#include "Audio/AudioMgr.h"
#include "Core/Logger.h"
#include "GUI/GUIMgr.h"
#include "Graphics/GraphicsMgr.h"
#include "Resources/ResourceMgr.h"
#include "Rules/GameDefines.h"
#include "Rules/GameMgr.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <unistd.h>

namespace {
constexpr const char16_t* kLogSource = u"Source/Main";

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// A fault inside the clean-up jumps back here and the handler carries on with the next stage.
sigjmp_buf gStageJump;
std::atomic<int> gStage{0};

void OnFatalSignal(int) {
    if (gStage.load() == 3)
        _exit(0); // a fault while exiting: nothing is left to save
    if (gStage.load() > 0)
        siglongjmp(gStageJump, 1);
    RunCrashCleanup();
}

void OnTerminate() {
    RunCrashCleanup();
}

} // namespace

void RunCrashCleanup() {
    // Stage 1: take the display and the resources down, then hide the window.
    gStage = 1;
    if (sigsetjmp(gStageJump, 1) == 0) {
        LOG_NOTE(u"*In UnhandledExcCB(), terminating resource and graphics managers then hiding window.");
        // Whatever holds a counted resource lets go of it first: the exit that follows runs the
        // managers' destructors, which would otherwise release handles on freed resources.
        AudioMgr::Get().ClearFades();
        AudioMgr::Get().ClearMusic();
        GameMgr::Get().Cleanup();
        GUIMgr::Get().Terminate();
        ReleaseBaseResources();
        ResourceMgr::Get().Terminate();
        GraphicsMgr::Get().Terminate();
        Application::Get().HideWindow();
        LOG_NOTE(u"*In UnhandledExcCB(), successfully terminated resource and graphics managers.");
    }
    // Stage 2: the last words.
    gStage = 2;
    if (sigsetjmp(gStageJump, 1) == 0) {
        LOG_CRITICAL(u"*In UnhandledExcCB(), closing logger then writing minidump.");
        Logger::Get().Close();
    }
    gStage = 3;
    std::exit(0);
}

void InstallCrashHandler() {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // The handler must be able to catch a second fault raised by its own clean-up.
    action.sa_flags = SA_NODEFER;
    for (int sig : kFatalSignals)
        sigaction(sig, &action, nullptr);
    std::set_terminate(OnTerminate);
}
