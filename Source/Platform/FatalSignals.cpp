#include "Platform/FatalSignals.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <exception>
#include <unistd.h>

namespace {
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

enum class Phase { Running, InStage, Exiting };

void (*gOnFatal)() = nullptr;
// A fault inside a stage jumps back here and the stage counts as abandoned.
sigjmp_buf gStageJump;
std::atomic<Phase> gPhase{Phase::Running};
std::atomic<bool> gHandling{false};

// Runs the handler once; a fault between its stages ends the process.
void RunHandlerOnce() {
    if (!gHandling.exchange(true) && gOnFatal)
        gOnFatal();
    _exit(0);
}

void OnFatalSignal(int) {
    switch (gPhase.load()) {
    case Phase::Exiting:
        _exit(0); // a fault while exiting: nothing is left to save
    case Phase::InStage:
        siglongjmp(gStageJump, 1);
    case Phase::Running:
        break;
    }
    RunHandlerOnce();
}

void OnTerminate() {
    RunHandlerOnce();
}
} // namespace

void InstallFatalHandlers(void (*onFatal)()) {
    gOnFatal = onFatal;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // The handler must be able to catch a second fault raised by its own clean-up.
    action.sa_flags = SA_NODEFER;
    for (int sig : kFatalSignals)
        sigaction(sig, &action, nullptr);
    std::set_terminate(OnTerminate);
}

bool RunGuardedStage(void (*stage)()) {
    gPhase = Phase::InStage;
    bool finished = false;
    if (sigsetjmp(gStageJump, 1) == 0) {
        stage();
        finished = true;
    }
    gPhase = Phase::Running;
    return finished;
}

void EnterFinalExit() {
    gPhase = Phase::Exiting;
}
