// The network manager: its threads, its list of connections and the queues.
#include "NetTestSupport.h"

#include "Net/NetMessages.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"

#include <algorithm>
#include <thread>

namespace {

class NetworkMgrTest : public NetTest {};

TEST_F(NetworkMgrTest, RemovingAConnectionThatWasNeverListedOnlyClosesIt) {
    NetworkMgr& manager = NetworkMgr::Instance();
    auto listener = manager.OpenLANListener();
    auto broadcaster = manager.OpenLANBroadcaster();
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
    auto host = manager.OpenTCPListener();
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

// With nothing to read, the update thread sleeps on its connections' sockets (on the fixed
// period only while one still connects) instead of looking at them again and again; what
// arrives wakes it and is delivered.
TEST_F(NetworkMgrTest, TheUpdateThreadSleepsOnTheSocketsUntilSomethingArrives) {
    NetworkMgr& manager = NetworkMgr::Instance();
    LoopbackOnlySocketApi& api = LoopbackOnlySocketApi::Get();
    auto lobby = manager.OpenLANListener();
    const SocketHandle socket = lobby->ReadableHandle();
    ASSERT_NE(socket, kNoSocket);
    const auto slept = [&](int timeout, int result) {
        for (const auto& sleep : api.Sleeps())
            if (sleep.timeoutMilliseconds == timeout && sleep.result == result &&
                std::find(sleep.sockets.begin(), sleep.sockets.end(), socket) != sleep.sockets.end())
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil([&] { return slept(NetworkMgr::kLongestSleepMilliseconds, 0); }))
        << "no long sleep on the lobby's socket";

    api.ClearSleeps();
    RawUdp other(Loopback(0, 0, 3));
    NetMsgGameClosed closed;
    closed.port = 55242;
    ASSERT_TRUE(other.SendTo(FrameOf(closed), SocketMgr::Instance().BroadcastAddress(),
                             SocketMgr::WirePort(lanPortValue)));
    std::unique_ptr<NetMsg> heard;
    ASSERT_TRUE(WaitUntil([&] { return (heard = lobby->TakeMessage()) != nullptr; }));
    ASSERT_NE(dynamic_cast<NetMsgGameClosed*>(heard.get()), nullptr);
    EXPECT_TRUE(slept(NetworkMgr::kLongestSleepMilliseconds, 1)) << "the datagram did not wake it";

    // Once a host and its peer are connected, the thread sleeps on the sockets again.
    auto host = manager.OpenTCPListener();
    auto joining = manager.OpenTCPConnection(host->BoundPort(), Loopback(0, 0, 1));
    ASSERT_TRUE(WaitUntil([&] {
        return joining->GetState() == NetConnTCP::kConnected && host->GetState() == NetConnTCP::kConnected;
    }));
    api.ClearSleeps();
    const auto sleptFor = [&](int timeout) {
        for (const auto& sleep : api.Sleeps())
            if (sleep.timeoutMilliseconds == timeout)
                return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil([&] { return sleptFor(NetworkMgr::kLongestSleepMilliseconds); }))
        << "still looking on the period with every connection in place";
    EXPECT_FALSE(sleptFor(NetworkMgr::kPollMilliseconds));
}

// A host waiting for its peer costs nothing: neither its listen thread nor the update thread
// wakes on a period meanwhile. The peer knocking wakes the listen thread, which wakes the update
// thread at once (it would otherwise sleep on for up to a second), so the peer's first message
// is delivered without delay; and Close wakes a listen thread that nobody called.
TEST_F(NetworkMgrTest, AWaitingHostSleepsUntilItsPeerKnocks) {
    NetworkMgr& manager = NetworkMgr::Instance();
    auto host = manager.OpenTCPListener();
    ASSERT_EQ(host->GetState(), NetConnTCP::kListening);
    // Both asleep (the update thread went back to sleep after the listener was listed).
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long listenBefore = ThreadSleeps("kv-net-listen");
    const long updateBefore = ThreadSleeps("kv-net-update");
    ASSERT_GE(listenBefore, 0) << "no listen thread";
    ASSERT_GE(updateBefore, 0) << "no update thread";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Polling on the period would have woken each of them ten times.
    EXPECT_LE(ThreadSleeps("kv-net-listen") - listenBefore, 1) << "the listen thread wakes on a period";
    EXPECT_LE(ThreadSleeps("kv-net-update") - updateBefore, 1) << "the update thread wakes on a period";

    const auto knocked = std::chrono::steady_clock::now();
    TcpPeer peer(host->BoundPort());
    ASSERT_TRUE(peer.Connected());
    ASSERT_TRUE(peer.Write(FrameOf(NetMsgSendMeYourInfo())));
    std::unique_ptr<NetMsg> heard;
    ASSERT_TRUE(WaitUntil([&] { return (heard = host->TakeMessage()) != nullptr; }));
    const auto took = std::chrono::steady_clock::now() - knocked;
    EXPECT_EQ(host->GetState(), NetConnTCP::kConnected);
    EXPECT_NE(dynamic_cast<NetMsgSendMeYourInfo*>(heard.get()), nullptr);
    EXPECT_LT(took, std::chrono::milliseconds(200))
        << "the peer was not noticed until the update thread woke";

    auto idle = manager.OpenTCPListener();
    ASSERT_EQ(idle->GetState(), NetConnTCP::kListening);
    const auto closing = std::chrono::steady_clock::now();
    idle.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::milliseconds(500));
}

// A caller the host cannot take in (no descriptor left, say) keeps knocking; the listen thread
// tries again now and then rather than at full speed, and takes the caller in once it can.
TEST_F(NetworkMgrTest, AHostThatCannotTakeACallerInTriesAgainCalmly) {
    LoopbackOnlySocketApi& api = LoopbackOnlySocketApi::Get();
    struct Restore {
        LoopbackOnlySocketApi& api;
        ~Restore() { api.failAccepts = false; }
    } restore{api};
    auto host = NetworkMgr::Instance().OpenTCPListener();
    ASSERT_EQ(host->GetState(), NetConnTCP::kListening);
    api.failedAccepts = 0;
    api.failAccepts = true;
    TcpPeer peer(host->BoundPort());
    ASSERT_TRUE(peer.Connected());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GE(api.failedAccepts.load(), 1) << "the knock was not heard";
    // One try on the period would be ten; a thread that spins makes thousands.
    EXPECT_LE(api.failedAccepts.load(), 30);
    api.failAccepts = false;
    EXPECT_TRUE(WaitUntil([&] { return host->GetState() == NetConnTCP::kConnected; }));
}

// A queue on a clock the test moves.
class QueueOnClock : public NetworkConnection {
public:
    QueueOnClock() : NetworkConnection(4321) {}
    void Close() override {}
    bool Send(const NetMsg&) override { return false; }
    void Update() override {}
    bool IsActive() const override { return true; }
    std::chrono::steady_clock::time_point Now() const override { return now; }
    // Fills the queue to the top and then offers `more`; how many of those were taken in.
    size_t Offer(size_t more) {
        while (QueuedCount() < kMaxQueuedMessages && Deliver(std::make_unique<NetMsgSendMeYourInfo>())) {
        }
        size_t delivered = 0;
        for (size_t i = 0; i < more; ++i)
            delivered += Deliver(std::make_unique<NetMsgSendMeYourInfo>()) ? 1 : 0;
        return delivered;
    }
    std::chrono::steady_clock::time_point now{std::chrono::seconds(100)};
};

TEST_F(NetworkMgrTest, AFloodedQueueDropsNewMessagesAndSaysSoOncePerFlood) {
    NetConnLAN connection(1, SocketConnectionBroadcast(), SocketConnectionBroadcast());
    for (size_t i = 0; i < NetworkConnection::kMaxQueuedMessages + 50; ++i) {
        auto closed = std::make_unique<NetMsgGameClosed>();
        closed->port = static_cast<uint16_t>(i);
        connection.Deliver(std::move(closed));
    }
    EXPECT_EQ(connection.QueuedCount(), NetworkConnection::kMaxQueuedMessages);
    // Oldest first, and room again once the screen takes them.
    auto first = connection.TakeMessage();
    ASSERT_TRUE(first);
    EXPECT_EQ(static_cast<NetMsgGameClosed*>(first.get())->port, 0);
    EXPECT_TRUE(connection.Deliver(std::make_unique<NetMsgSendMeYourInfo>()));

    // A flood the screen keeps taking from, frame after frame, is one stretch: one line with its
    // count once it is over, however often the queue filled up.
    QueueOnClock queue;
    NetLog::Get().Clear();
    size_t dropped = 0;
    for (int frame = 0; frame < 30; ++frame) {
        dropped += 40 - queue.Offer(40);
        for (int taken = 0; taken < 20; ++taken)
            queue.TakeMessage();
        queue.now += std::chrono::milliseconds(100);
    }
    EXPECT_EQ(NetLog::Get().Count(u"Too many network messages waiting"), 0) << "still going";
    queue.now += NetworkConnection::kDropEpisodeGap;
    queue.TakeMessage();
    EXPECT_EQ(NetLog::Get().Count(u"Too many network messages waiting"), 1);
    EXPECT_EQ(NetLog::Get().Count(
                  FormatText(u"Too many network messages waiting on port 4321: %u new ones were dropped",
                             static_cast<unsigned>(dropped))),
              1);
    // The next flood is a stretch of its own; one still going when the connection goes is told then.
    queue.Offer(5);
    EXPECT_EQ(NetLog::Get().Count(u"Too many network messages waiting"), 1);
    {
        QueueOnClock closing;
        closing.Offer(3);
    }
    EXPECT_EQ(NetLog::Get().Count(u"Too many network messages waiting on port 4321: 3 new ones were dropped"),
              1);
}

// Every connection the manager makes is given back by dropping its handle: one a screen forgot
// to give back can never be polled by the update thread after it is gone (which, under
// AddressSanitizer, ended the run with a use after free).
TEST_F(NetworkMgrTest, ADroppedConnectionLeavesTheListBeforeItIsDestroyed) {
    NetworkMgr& manager = NetworkMgr::Instance();
    for (int i = 0; i < 10; ++i) {
        auto listener = manager.OpenLANListener();
        auto host = manager.OpenTCPListener();
        auto joining = manager.OpenTCPConnection(host->BoundPort(), Loopback(0, 0, 1));
        ASSERT_EQ(manager.ConnectionCount(), 3u);
        std::this_thread::sleep_for(std::chrono::milliseconds(NetworkMgr::kPollMilliseconds / 5));
    }
    EXPECT_EQ(manager.ConnectionCount(), 0u);
    // Passes of the update thread over the list.
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * NetworkMgr::kPollMilliseconds));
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
    auto listener = NetworkMgr::Instance().OpenLANListener();
    EXPECT_FALSE(listener->IsActive());
    listener.reset();
    sockets.SetApi(before);
}

} // namespace
