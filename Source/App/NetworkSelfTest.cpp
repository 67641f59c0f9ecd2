// The firewall self-test's network part. The network manager that opens the LAN and TCP ports
// is not part of this build yet, so there is nothing to open: the test only reports that.
#include "App/Main.h"
#include "Core/Logger.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/Main";
}

void RunNetworkSelfTest() {
    LOG_WARNING(u"No network manager in this build: no ports to open");
    LOG_NOTE(u"Terminating the network manager");
}
