// The network manager: its threads, its list of connections and the queues.
#include "NetTestSupport.h"

#include "Net/NetMessages.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"

#include <thread>

namespace {

class NetworkMgrTest : public NetTest {};

TEST_F(NetworkMgrTest, RemovingAConnectionThatWasNeverListedOnlyClosesIt) {
    NetworkMgr& manager = NetworkMgr::Instance();
    std::unique_ptr<NetConnLAN> listener = manager.OpenLANListener();
    std::unique_ptr<NetConnLAN> broadcaster = manager.OpenLANBroadcaster();
    ASSERT_TRUE(broadcaster->IsActive());
    EXPECT_EQ(manager.ConnectionCount(), 1u);
    manager.RemoveConnection(broadcaster.get());
    EXPECT_FALSE(broadcaster->IsActive());
    EXPECT_EQ(manager.ConnectionCount(), 1u);
    manager.RemoveConnection(listener.get());
    EXPECT_EQ(manager.ConnectionCount(), 0u);
    manager.RemoveConnection(nullptr);
}

TEST_F(NetworkMgrTest, ShutdownStopsAWaitingListenerAndClosesIt) {
    NetworkMgr& manager = NetworkMgr::Instance();
    std::unique_ptr<NetConnTCP> host = manager.OpenTCPListener();
    ASSERT_EQ(host->GetState(), NetConnTCP::kListening);
    manager.Shutdown();
    EXPECT_EQ(host->GetState(), NetConnTCP::kIdle);
    EXPECT_EQ(manager.ConnectionCount(), 0u);
    EXPECT_FALSE(manager.IsStarted());
    // Its port is free again: the listening socket is closed.
    TcpPeer late(host->BoundPort(), 500);
    EXPECT_FALSE(late.Connected());
    host.reset();
    ASSERT_TRUE(manager.Init());
}

TEST_F(NetworkMgrTest, TheFirewallTestOpensAndClosesAUdpPairAndSendsNothing) {
    NetworkMgr& manager = NetworkMgr::Instance();
    RawUdp ear(0, SocketMgr::WirePort(NetworkMgr::kTestSendPortValue));
    manager.TestFirewall();
    EXPECT_TRUE(NetLog::Get().Contains(u"Testing creation of a UDP sender/receiver connection"));
    EXPECT_TRUE(NetLog::Get().Contains(u"Created LAN listener on port 12345"));
    EXPECT_TRUE(NetLog::Get().Contains(u"Create LAN broadcaster to send to port 1234"));
    EXPECT_EQ(manager.ConnectionCount(), 0u);
    EXPECT_TRUE(ear.Receive(std::chrono::milliseconds(200)).empty());
}

TEST_F(NetworkMgrTest, AFloodedQueueDropsNewMessagesInsteadOfGrowing) {
    NetConnLAN connection(1, SocketConnectionBroadcast(), SocketConnectionBroadcast());
    size_t delivered = 0;
    for (size_t i = 0; i < NetworkConnection::kMaxQueuedMessages + 50; ++i) {
        auto closed = std::make_unique<NetMsgGameClosed>();
        closed->port = static_cast<uint16_t>(i);
        delivered += connection.Deliver(std::move(closed)) ? 1 : 0;
    }
    EXPECT_EQ(delivered, NetworkConnection::kMaxQueuedMessages);
    EXPECT_EQ(connection.QueuedCount(), NetworkConnection::kMaxQueuedMessages);
    EXPECT_EQ(NetLog::Get().Count(u"Too many network messages waiting"), 1);
    // Oldest first, and room again once the screen takes them.
    auto first = connection.TakeMessage();
    ASSERT_TRUE(first);
    EXPECT_EQ(static_cast<NetMsgGameClosed*>(first.get())->port, 0);
    EXPECT_TRUE(connection.Deliver(std::make_unique<NetMsgSendMeYourInfo>()));
}

TEST(NetworkMgrStart, WithoutSocketsTheManagerStaysStopped) {
    SocketMgr& sockets = SocketMgr::Instance();
    SocketApi* before = sockets.Api();
    sockets.SetApi(nullptr);
    NetLog::Get().Clear();
    EXPECT_FALSE(NetworkMgr::Instance().Init());
    EXPECT_FALSE(NetworkMgr::Instance().IsStarted());
    EXPECT_TRUE(NetLog::Get().Contains(u"Failed to initialize sockets :"));
    // Connections made anyway are empty, not a crash.
    std::unique_ptr<NetConnLAN> listener = NetworkMgr::Instance().OpenLANListener();
    EXPECT_FALSE(listener->IsActive());
    NetworkMgr::Instance().RemoveConnection(listener.get());
    sockets.SetApi(before);
}

} // namespace
