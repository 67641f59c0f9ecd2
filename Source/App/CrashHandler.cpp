#include "App/CrashHandler.h"

#include "App/Application.h"
#include "Audio/AudioMgr.h"
#include "Core/Logger.h"
#include "GUI/GUIMgr.h"
#include "Graphics/GraphicsMgr.h"
#include "Platform/FatalSignals.h"
#include "Resources/ResourceMgr.h"
#include "Rules/GameMgr.h"
#include "Screens/BaseResources.h"

#include <cstdlib>

namespace {
constexpr const char16_t* kLogSource = u"Source/Main";

// Stage 1: take the display and the resources down, then hide the window.
void ReleaseDisplayAndResources() {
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
void CloseLog() {
    LOG_CRITICAL(u"*In UnhandledExcCB(), closing logger then writing minidump.");
    Logger::Get().Close();
}
} // namespace

void RunCrashCleanup() {
    RunGuardedStage(ReleaseDisplayAndResources);
    RunGuardedStage(CloseLog);
    EnterFinalExit();
    std::exit(0);
}

void InstallCrashHandler() {
    InstallFatalHandlers(RunCrashCleanup);
}
