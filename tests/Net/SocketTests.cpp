// The socket layer on the loopback: where announcements go, which address counts as local,
// datagrams and TCP streams as they arrive, bounded connects and the error texts.
#include "NetTestSupport.h"

#include "Net/NetMessages.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"
#include "Platform/PosixSocketApi.h"
#include "shared/TextConv.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {

uint32_t Address(uint32_t hostOrder) {
    return SocketMgr::ToNetworkOrder(hostOrder);
}

TEST(SocketPorts, UdpPortValuesTravelWithTheirBytesSwapped) {
    struct Case {
        uint16_t value, wire;
    };
    for (const Case& c : {Case{32053, 13693}, Case{12345, 14640}, Case{1234, 53764}})
        EXPECT_EQ(SocketMgr::WirePort(c.value), c.wire) << c.value;
}

TEST(SocketAddresses, AnnouncementsGoToTheSubnetsDirectedBroadcast) {
    struct Case {
        uint32_t address, mask, broadcast;
    };
    const Case cases[] = {
        {0x7F000001, 0xFFFFFFFF, 0x7F000001}, // the defaults: this computer only
        {0xC0A8010A, 0xFFFFFF00, 0xC0A801FF},
        {0x0ADC0001, 0xFFFF0000, 0x0ADCFFFF},
        {0x7F000001, 0xFF000000, 0x7FFFFFFF},
    };
    SocketMgr& sockets = SocketMgr::Instance();
    for (const Case& c : cases) {
        sockets.PinLocalAddress(Address(c.address), Address(c.mask));
        EXPECT_EQ(SocketMgr::ToHostOrder(sockets.BroadcastAddress()), c.broadcast) << std::hex << c.address;
    }
    sockets.ResetLocalAddress();
    EXPECT_EQ(SocketMgr::ToHostOrder(sockets.BroadcastAddress()), 0x7F000001u);
}

TEST(SocketAddresses, TextForms) {
    uint32_t address = 0;
    uint32_t mask = 0;
    ASSERT_TRUE(SocketMgr::ParseAddressWithPrefix(u"10.201.3.4/24", address, mask));
    EXPECT_EQ(SocketMgr::AddressText(address), u"10.201.3.4");
    EXPECT_EQ(SocketMgr::AddressText(mask), u"255.255.255.0");
    ASSERT_TRUE(SocketMgr::ParseAddressWithPrefix(u"127.0.0.1/8", address, mask));
    EXPECT_EQ(SocketMgr::AddressText(mask), u"255.0.0.0");
    ASSERT_TRUE(SocketMgr::ParseAddressWithPrefix(u"192.168.0.9/32", address, mask));
    EXPECT_EQ(SocketMgr::AddressText(mask), u"255.255.255.255");
    for (const char16_t* bad : {u"10.0.0.1", u"10.0.0.1/0", u"10.0.0.1/33", u"10.0.0/8", u"10.0.0.256/8",
                                u"10.0.0.1/", u"a.b.c.d/8", u"10.0.0.1/8x", u"1.2.3.4.5/8"})
        EXPECT_FALSE(SocketMgr::ParseAddressWithPrefix(bad, address, mask)) << ToUtf8(bad);

    uint16_t port = 0;
    ASSERT_TRUE(SocketMgr::ParseAddressAndPort(u" 192.168.1.10:55232 ", 55231, address, port));
    EXPECT_EQ(SocketMgr::AddressText(address), u"192.168.1.10");
    EXPECT_EQ(port, 55232);
    ASSERT_TRUE(SocketMgr::ParseAddressAndPort(u"10.0.0.2", 55231, address, port));
    EXPECT_EQ(port, 55231);
    for (const char16_t* bad : {u"10.0.0.2:", u"10.0.0.2:0", u"10.0.0.2:65536", u"10.0.0.2:1:2", u":80", u""})
        EXPECT_FALSE(SocketMgr::ParseAddressAndPort(bad, 55231, address, port)) << ToUtf8(bad);
}

// Every call fails, with the error a test chooses, except those a test gives a result.
class ScriptedApi : public SocketApi {
public:
    std::vector<NetInterfaceInfo> list;
    int error = 10050;
    int closed = 0;
    int opened = 0;
    SocketHandle stream = kNoSocket; // what OpenStream gives
    bool bindable = false;           // whether Bind succeeds
    bool listenable = false;         // whether Listen succeeds
    std::vector<uint32_t> boundAt;   // the address of every Bind call
    int LastError() override { return error; }
    SocketHandle OpenStream() override {
        opened += stream != kNoSocket ? 1 : 0;
        return stream;
    }
    SocketHandle OpenDatagram() override { return kNoSocket; }
    bool EnableBroadcast(SocketHandle) override { return false; }
    bool EnableAddressReuse(SocketHandle) override { return false; }
    bool Bind(SocketHandle, uint32_t address, uint16_t) override {
        boundAt.push_back(address);
        return bindable;
    }
    bool Listen(SocketHandle, int) override { return listenable; }
    SocketHandle Accept(SocketHandle) override { return kNoSocket; }
    bool Connect(SocketHandle, uint32_t, uint16_t, int) override { return false; }
    bool StartConnect(SocketHandle, uint32_t, uint16_t) override { return false; }
    int ConnectProgress(SocketHandle) override { return -1; }
    uint16_t LocalPort(SocketHandle) override { return 0; }
    int WaitReadable(SocketHandle, int) override { return -1; }
    long SendTo(SocketHandle, const void*, size_t, uint32_t, uint16_t) override { return -1; }
    long Send(SocketHandle, const void*, size_t) override { return -1; }
    long ReceiveFrom(SocketHandle, void*, size_t, uint32_t&, uint16_t&) override { return -1; }
    void Close(SocketHandle) override { ++closed; }
    std::vector<NetInterfaceInfo> Interfaces() override { return list; }
    void NameCurrentThread(const char*) override {}
};

// The host name of a Debian machine resolves to 127.0.1.1 and the loopback is listed first:
// the local address is the first interface that is up, not the loopback, and can broadcast.
TEST(SocketAddresses, TheLocalAddressIsTheFirstRealInterfaceThatCanBroadcast) {
    ScriptedApi api;
    auto entry = [](const char* name, uint32_t address, uint32_t mask, bool up, bool loopback,
                    bool broadcast) {
        return NetInterfaceInfo{name, Address(address), Address(mask), up, loopback, broadcast};
    };
    api.list = {
        entry("lo", 0x7F000001, 0xFF000000, true, true, false),
        entry("down0", 0x0A000001, 0xFFFFFF00, false, false, true),
        entry("tun0", 0x0A080001, 0xFFFFFFFF, true, false, false),
        entry("eth0", 0x0AC80005, 0xFFFFFF00, true, false, true),
        entry("eth1", 0x0AC90005, 0xFFFF0000, true, false, true),
    };
    SocketMgr& sockets = SocketMgr::Instance();
    SocketApi* before = sockets.Api();
    sockets.ResetLocalAddress();
    sockets.SetApi(&api);
    ASSERT_TRUE(sockets.Init());
    EXPECT_EQ(SocketMgr::AddressText(sockets.LocalAddress()), u"10.200.0.5");
    EXPECT_EQ(SocketMgr::AddressText(sockets.BroadcastAddress()), u"10.200.0.255");

    // Without such an interface games are announced on the loopback, where every copy of the
    // game on this computer hears them, and on no network.
    api.list.erase(api.list.begin() + 3, api.list.end());
    sockets.ResetLocalAddress();
    NetLog::Get().Clear();
    ASSERT_TRUE(sockets.Init());
    EXPECT_EQ(SocketMgr::AddressText(sockets.LocalAddress()), u"127.0.0.1");
    EXPECT_EQ(SocketMgr::AddressText(sockets.BroadcastAddress()), u"127.255.255.255");
    EXPECT_TRUE(NetLog::Get().Contains(
        u"No network interface that can broadcast: LAN games stay on this computer (127.0.0.1)"));

    // A pinned address is kept whatever the interfaces are.
    sockets.PinLocalAddress(Address(0x0AC90007), Address(0xFFFFFF00));
    ASSERT_TRUE(sockets.Init());
    EXPECT_EQ(SocketMgr::AddressText(sockets.LocalAddress()), u"10.201.0.7");
    sockets.SetApi(before);
    sockets.ResetLocalAddress();
}

// A player can be told every address that reaches the host's listener: each one of an interface
// that is up (a VPN's too, which cannot broadcast), and 127.0.0.1 last for a second copy.
TEST(SocketAddresses, JoinAddressesAreEveryUpAddressThenThisComputer) {
    ScriptedApi api;
    auto entry = [](const char* name, uint32_t address, bool up, bool loopback, bool broadcast) {
        return NetInterfaceInfo{name, Address(address), Address(0xFFFFFF00), up, loopback, broadcast};
    };
    api.list = {
        entry("lo", 0x7F000001, true, true, false),     entry("eth0", 0xC0A8010A, true, false, true),
        entry("down0", 0x0A000001, false, false, true), entry("tun0", 0x0A080002, true, false, false),
        entry("eth0:1", 0xC0A8010A, true, false, true), // the same address twice: named once
    };
    SocketMgr& sockets = SocketMgr::Instance();
    SocketApi* before = sockets.Api();
    sockets.SetApi(&api);
    std::vector<std::u16string> shown;
    for (uint32_t address : sockets.JoinAddresses())
        shown.push_back(SocketMgr::AddressText(address));
    EXPECT_THAT(shown, ::testing::ElementsAre(u"192.168.1.10", u"10.8.0.2", u"127.0.0.1"));
    api.list.clear();
    EXPECT_EQ(sockets.JoinAddresses(), std::vector<uint32_t>{Address(0x7F000001)});
    sockets.SetApi(before);
}

// While every port of the range is taken the host tries again every few seconds: one line for
// the whole stretch, with the count, not one line per port and try. A port is taken when its bind
// fails, and also when its listen does (another copy of the game bound it at the same instant and
// listened first); each port is tried on a socket of its own, closed again when it fails.
TEST(SocketListen, PortsThatStayTakenAreLoggedOncePerStretch) {
    ScriptedApi api;
    api.stream = 7;
    api.error = SocketError::kAddressInUse;
    SocketMgr& sockets = SocketMgr::Instance();
    SocketApi* before = sockets.Api();
    sockets.SetApi(&api);
    NetLog::Get().Clear();
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_EQ(sockets.OpenTCPListener().BoundPort(), 0);
    EXPECT_EQ(NetLog::Get().Count(u"Failed to bind socket"), 1);
    EXPECT_EQ(
        NetLog::Get().Count(u"Failed to bind socket (ports 55231 to 55730, 500 ports) for listening for "
                            u"TCP connection : Address already in use."),
        1);
    // Every port was tried on every local address, each on a fresh socket.
    EXPECT_EQ(api.boundAt.size(), 3u * 500u);
    EXPECT_EQ(std::count(api.boundAt.begin(), api.boundAt.end(), 0u), 3 * 500);
    EXPECT_EQ(api.opened, 3 * 500);
    EXPECT_EQ(api.closed, api.opened);

    // Bound, but another copy listens on every port first: still the same stretch, and no socket
    // is left bound.
    api.bindable = true;
    EXPECT_EQ(sockets.OpenTCPListener().BoundPort(), 0);
    EXPECT_EQ(NetLog::Get().Count(u"Failed to bind socket"), 1);
    EXPECT_FALSE(NetLog::Get().Contains(u"Failed to start listening"));
    EXPECT_FALSE(NetLog::Get().Contains(u"Listening on port"));
    EXPECT_EQ(api.closed, api.opened);

    api.listenable = true;
    EXPECT_EQ(sockets.OpenTCPListener().BoundPort(), SocketMgr::kFirstListenPort);
    EXPECT_TRUE(NetLog::Get().Contains(u"free again after 4 failed attempts"));
    EXPECT_TRUE(NetLog::Get().Contains(u"Listening on port 55231 for TCP connection"));
    api.bindable = false;
    sockets.OpenTCPListener();
    EXPECT_EQ(NetLog::Get().Count(u"Failed to bind socket"), 2) << "a new stretch is told again";

    // A listen that fails for another reason than a taken port is told, once per try.
    api.bindable = true;
    api.listenable = false;
    api.error = 10050;
    NetLog::Get().Clear();
    EXPECT_EQ(sockets.OpenTCPListener().BoundPort(), 0);
    EXPECT_EQ(NetLog::Get().Count(u"Failed to start listening : Network is down."), 1);
    sockets.SetApi(before);
}

class SocketTest : public NetTest {};

// The listener hears on every address of this computer, as the game's does: the address it
// announces, 127.0.0.1 (a second copy) and any other (a VPN, a second card).
TEST_F(SocketTest, TheListenerCanBeReachedAtEveryAddressOfThisComputer) {
    ASSERT_EQ(SocketMgr::Instance().LocalAddress(), CardAddress()) << "chosen like the game does";
    for (uint32_t address : {CardAddress(), Loopback(0, 0, 1), Loopback(0, 0, 7)}) {
        SCOPED_TRACE(ToUtf8(SocketMgr::AddressText(address)));
        auto host = NetworkMgr::Instance().OpenTCPListener();
        ASSERT_EQ(host->GetState(), NetConnTCP::kListening);
        TcpPeer peer(host->BoundPort(), 2000, address);
        EXPECT_TRUE(peer.Connected());
        EXPECT_TRUE(WaitUntil([&] { return host->GetState() == NetConnTCP::kConnected; }));
    }
}

// The game's own announcements come back to its lobby and are dropped; another copy on this
// computer sends from the same address, but from another port, and is heard.
TEST_F(SocketTest, OnlyTheGamesOwnAnnouncementsAreDropped) {
    auto lobby = NetworkMgr::Instance().OpenLANListener();
    ASSERT_TRUE(lobby->IsActive());
    auto own = NetworkMgr::Instance().OpenLANBroadcaster();
    ASSERT_NE(own->Sender().OwnPort(), 0);
    RawUdp sameComputer(SocketMgr::Instance().LocalAddress());
    RawUdp other(Loopback(0, 0, 3));
    const uint16_t wire = SocketMgr::WirePort(lanPortValue);
    NetMsgGameClosed closed;
    closed.port = 55240;
    ASSERT_TRUE(own->Send(closed));
    closed.port = 55241;
    ASSERT_TRUE(sameComputer.SendTo(FrameOf(closed), SocketMgr::Instance().BroadcastAddress(), wire));
    closed.port = 55242;
    ASSERT_TRUE(other.SendTo(FrameOf(closed), SocketMgr::Instance().BroadcastAddress(), wire));
    ASSERT_TRUE(other.SendTo({0, 0, 1}, Loopback(0, 0, 1), wire)); // 3 bytes: no frame

    std::vector<std::pair<std::u16string, uint16_t>> heard;
    ASSERT_TRUE(WaitUntil([&] {
        while (auto message = lobby->TakeMessage())
            if (auto* got = dynamic_cast<NetMsgGameClosed*>(message.get())) {
                heard.emplace_back(SocketMgr::AddressText(got->senderAddress), got->port);
                EXPECT_NE(got->senderPort, 0);
            }
        return heard.size() >= 2;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * NetworkMgr::kPollMilliseconds));
    EXPECT_FALSE(lobby->TakeMessage());
    EXPECT_THAT(heard,
                ::testing::UnorderedElementsAre(std::pair{std::u16string(u"127.0.0.2"), uint16_t{55241}},
                                                std::pair{std::u16string(u"127.0.0.3"), uint16_t{55242}}));

    // A closed broadcaster's port is no longer taken for the game's own.
    const uint16_t ownPort = own->Sender().OwnPort();
    own.reset();
    EXPECT_FALSE(SocketMgr::Instance().IsOwnBroadcast(SocketMgr::Instance().LocalAddress(), ownPort));
}

TEST_F(SocketTest, TheBroadcasterSendsTheFrameToTheSwappedPortOfTheSubnet) {
    const uint16_t wire = SocketMgr::WirePort(lanPortValue);
    RawUdp ear(0, wire);
    auto broadcaster = NetworkMgr::Instance().OpenLANBroadcaster();
    EXPECT_EQ(SocketMgr::AddressText(broadcaster->Sender().Destination()), u"127.255.255.255");
    NetMsgGameRunning running;
    running.port = 55231;
    running.gameType = 1;
    running.difficulty = 3;
    running.hostName = u"Ann";
    ASSERT_TRUE(broadcaster->Send(running));
    EXPECT_THAT(ear.Receive(std::chrono::seconds(2)), ::testing::ElementsAreArray(FrameOf(running)));
    EXPECT_EQ(NetworkMgr::Instance().ConnectionCount(), 0u); // only sends: never polled
}

TEST_F(SocketTest, AListenerAcceptsOnePeerAndReadsItsStreamFrameByFrame) {
    auto host = NetworkMgr::Instance().OpenTCPListener();
    ASSERT_EQ(host->GetState(), NetConnTCP::kListening);
    ASSERT_GE(host->BoundPort(), SocketMgr::kFirstListenPort);
    ASSERT_LE(host->BoundPort(), SocketMgr::kLastListenPort);
    TcpPeer peer(host->BoundPort());
    ASSERT_TRUE(peer.Connected());
    ASSERT_TRUE(WaitUntil([&] { return host->GetState() == NetConnTCP::kConnected; }));
    // A second caller is refused rather than left waiting: one peer per listener.
    TcpPeer late(host->BoundPort());
    EXPECT_FALSE(late.Connected());

    // A start query and a player's information coalesced into one read ...
    NetMsgPlayerInfo info;
    info.name = u"Dora";
    info.difficulty = 6;
    info.ready = true;
    std::vector<uint8_t> both = Frame(kNetMsgStartGameQuery, {});
    const std::vector<uint8_t> infoFrame = FrameOf(info);
    both.insert(both.end(), infoFrame.begin(), infoFrame.end());
    ASSERT_TRUE(peer.Write(both));
    NetMsgList got;
    ASSERT_TRUE(WaitUntil([&] {
        while (auto m = host->TakeMessage())
            got.push_back(std::move(m));
        return got.size() >= 2;
    }));
    EXPECT_EQ(got[0]->GetID(), kNetMsgStartGameQuery);
    ASSERT_EQ(got[1]->GetID(), kNetMsgPlayerInfo);
    EXPECT_EQ(static_cast<NetMsgPlayerInfo*>(got[1].get())->name, u"Dora");

    // ... and one frame cut across two reads.
    ASSERT_TRUE(peer.Write(std::vector<uint8_t>(infoFrame.begin(), infoFrame.begin() + 7)));
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * NetworkMgr::kPollMilliseconds));
    EXPECT_FALSE(host->TakeMessage());
    ASSERT_TRUE(peer.Write(std::vector<uint8_t>(infoFrame.begin() + 7, infoFrame.end())));
    std::unique_ptr<NetMsg> rest;
    ASSERT_TRUE(WaitUntil([&] { return (rest = host->TakeMessage()) != nullptr; }));
    EXPECT_EQ(rest->GetID(), kNetMsgPlayerInfo);
    EXPECT_EQ(host->GetState(), NetConnTCP::kConnected);
    host.reset();
}

TEST_F(SocketTest, AConnectionEndsWhenItsStreamCanNeverFormAFrameOrThePeerLeaves) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes; // empty: the peer closes
        const char16_t* logged;
    };
    const Case cases[] = {
        {"unknown kind",
         {0, 0, 0, 0x42, 1, 2, 3},
         u"Closing a TCP connection whose data can never form a message"},
        {"peer closes", {}, u"The other side closed the TCP connection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetLog::Get().Clear();
        auto host = NetworkMgr::Instance().OpenTCPListener();
        TcpPeer peer(host->BoundPort());
        ASSERT_TRUE(WaitUntil([&] { return host->GetState() == NetConnTCP::kConnected; }));
        if (c.bytes.empty())
            peer.Close();
        else
            ASSERT_TRUE(peer.Write(c.bytes));
        EXPECT_TRUE(WaitUntil([&] { return host->GetState() == NetConnTCP::kIdle; }));
        EXPECT_TRUE(NetLog::Get().Contains(c.logged));
        host.reset();
    }
}

TEST_F(SocketTest, ASecondListenerTakesTheNextFreePortAndNotesTheTakenOne) {
    auto first = NetworkMgr::Instance().OpenTCPListener();
    ASSERT_NE(first->BoundPort(), 0);
    NetLog::Get().Clear();
    auto second = NetworkMgr::Instance().OpenTCPListener();
    EXPECT_GT(second->BoundPort(), first->BoundPort());
    EXPECT_EQ(NetLog::Get().Count(FormatText(
                  u"Failed to bind socket (port %d) for listening for TCP connection", first->BoundPort())),
              1);
    first.reset();
    second.reset();
}

// Two copies of the game that start hosting at the same instant: the second binds the first
// one's port between that one's bind and its listen. Each ends up listening on a port of its own,
// and a player reaches each of them.
TEST_F(SocketTest, TwoHostsStartingAtTheSameInstantListenOnTwoPorts) {
    LoopbackOnlySocketApi& api = LoopbackOnlySocketApi::Get();
    struct Unhook {
        LoopbackOnlySocketApi& api;
        ~Unhook() { api.afterBind = nullptr; }
    } unhook{api};
    NetConnHandle<NetConnTCP> second;
    bool armed = true;
    api.afterBind = [&](SocketHandle, uint16_t) {
        if (std::exchange(armed, false))
            second = NetworkMgr::Instance().OpenTCPListener(); // binds again, with the hook disarmed
    };
    auto first = NetworkMgr::Instance().OpenTCPListener();
    api.afterBind = nullptr;
    ASSERT_FALSE(armed) << "nothing was bound";
    ASSERT_TRUE(second);
    EXPECT_NE(first->BoundPort(), second->BoundPort());
    for (NetConnTCP* host : {first.get(), second.get()}) {
        SCOPED_TRACE(host->BoundPort());
        ASSERT_EQ(host->GetState(), NetConnTCP::kListening);
        TcpPeer peer(host->BoundPort());
        EXPECT_TRUE(peer.Connected());
        EXPECT_TRUE(WaitUntil([&] { return host->GetState() == NetConnTCP::kConnected; }));
    }
}

// A host whose computer stopped answering must not freeze the game: the connect gives up.
TEST_F(SocketTest, AConnectToAHostThatDoesNotAnswerGivesUpWithinItsBound) {
    // A listener whose one-place queue is full drops further connection requests unanswered.
    SocketApi& api = *SocketMgr::Instance().Api();
    SocketHandle full = api.OpenStream();
    ASSERT_TRUE(api.Bind(full, Loopback(0, 0, 1), 0));
    ASSERT_TRUE(api.Listen(full, 0));
    const uint16_t port = LocalPortOf(full);
    std::vector<std::unique_ptr<TcpPeer>> fillers;
    for (int i = 0; i < 3; ++i)
        fillers.push_back(std::make_unique<TcpPeer>(port, 200));
    const auto start = std::chrono::steady_clock::now();
    auto joined = NetworkMgr::Instance().OpenTCPConnection(port, Loopback(0, 0, 1));
    // The connect goes on in the background: the caller is not held.
    EXPECT_EQ(joined->GetState(), NetConnTCP::kConnecting);
    EXPECT_TRUE(WaitUntil([&] { return joined->GetState() != NetConnTCP::kConnecting; },
                          std::chrono::milliseconds(SocketMgr::kConnectTimeoutMilliseconds + 2000)));
    const auto waited = std::chrono::steady_clock::now() - start;
    api.Close(full);
    EXPECT_EQ(joined->GetState(), NetConnTCP::kIdle);
    EXPECT_GE(waited, std::chrono::milliseconds(SocketMgr::kConnectTimeoutMilliseconds));
    EXPECT_TRUE(NetLog::Get().Contains(u"Failed to connect TCP connection"));
    EXPECT_EQ(NetworkMgr::Instance().ConnectionCount(), 1u); // registered all the same
    joined.reset();
}

TEST(SocketSends, ALostPeerAndOtherSendFailuresAreLoggedApartAndCloseTheSocket) {
    struct Case {
        int error;
        const char16_t* logged;
    };
    const Case cases[] = {
        {SocketError::kNotConnected, u"Lost TCP connection"},
        {10054, u"Failed to send data on TCP socket: Connection reset by peer."},
    };
    ScriptedApi api;
    SocketMgr& sockets = SocketMgr::Instance();
    SocketApi* before = sockets.Api();
    sockets.SetApi(&api);
    for (const Case& c : cases) {
        NetLog::Get().Clear();
        api.error = c.error;
        SocketConnectionTCP connection(7, 0);
        NetMsgSendMeYourInfo ask;
        EXPECT_FALSE(connection.Send(&ask));
        EXPECT_TRUE(NetLog::Get().Contains(c.logged)) << c.error;
        EXPECT_FALSE(connection.HasHandle());
    }
    sockets.SetApi(before);
}

TEST(SocketErrors, EachErrorNumberHasItsTextAndOthersAreUnknown) {
    struct Case {
        int code;
        const char16_t* title;
    };
    const Case cases[] = {
        {6, u"Specified event object handle is invalid."},
        {10035, u"Resource temporarily unavailable."},
        {10057, u"Socket is not connected."},
        {10092, u"Sockets version out of range."},
        {10093, u"Sockets not started yet."},
        {10061, u"Connection refused."},
        {11004, u"Valid name, no data record of requested type."},
    };
    for (const Case& c : cases) {
        const std::u16string_view text = SocketMgr::SocketErrorText(c.code);
        EXPECT_TRUE(text.starts_with(c.title)) << c.code;
        EXPECT_GT(text.size(), std::u16string_view(c.title).size() + 20)
            << "an explanation follows " << c.code;
    }
    for (int code : {0, 10059, -1, 99999})
        EXPECT_EQ(SocketMgr::SocketErrorText(code), u"Unknown socket error code.") << code;
}

TEST(SocketErrors, SystemErrorsBecomeTheNumbersTheTextsAreWrittenFor) {
    struct Case {
        int errnoValue, code;
    };
    for (const Case& c :
         {Case{EPIPE, 10057}, Case{ENOTCONN, 10057}, Case{ECONNRESET, 10054}, Case{ECONNREFUSED, 10061},
          Case{EAGAIN, 10035}, Case{ETIMEDOUT, 10060}, Case{EADDRINUSE, 10048}, Case{EHOSTUNREACH, 10065}})
        EXPECT_EQ(PosixSocketApi::SocketErrorCode(c.errnoValue), c.code) << c.errnoValue;
}

} // namespace
