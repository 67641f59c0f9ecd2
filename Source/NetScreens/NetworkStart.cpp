#include "NetScreens/NetworkStart.h"

#include "Net/NetMessages.h"
#include "Net/NetworkMgr.h"

void EnsureNetworkStarted() {
    RegisterNetMessages();
    NetworkMgr& manager = NetworkMgr::Instance();
    if (!manager.IsStarted())
        manager.Init();
}
