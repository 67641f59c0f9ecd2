// The firewall self-test's network part: the network manager opens a UDP sender and receiver
// and closes them again, so that the system's firewall asks about them now rather than during a
// game.
#include "App/Main.h"
#include "Core/Logger.h"
#include "Net/NetworkMgr.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/Main";
}

void RunNetworkSelfTest() {
    NetworkMgr& manager = NetworkMgr::Instance();
    if (manager.Init())
        manager.TestFirewall();
    LOG_NOTE(u"Terminating the network manager");
    manager.Shutdown();
}
