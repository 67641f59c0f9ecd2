#include "GUI/AppHooks.h"

#include "Core/Logger.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/AppHooks";
QuitRequestHandler quitHandler = nullptr;
} // namespace

void SetQuitRequestHandler(QuitRequestHandler handler) {
    quitHandler = handler;
}

void RequestQuit() {
    if (quitHandler)
        quitHandler();
    else
        LOG_WARNING(u"Quit requested but no application is listening.");
}
