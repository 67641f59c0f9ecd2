// Hostile traffic at a running lobby and at a waiting host, on the loopback and bounded in count
// and time: the screens keep working, memory and threads stay bounded, the log keeps its lines.
// The figures are printed for the record; the bounds checked are generous on purpose.
#include "NetScreenTestSupport.h"

#include "GUI/GUICtrlScrollList.h"
#include "Net/NetMessages.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"
#include "NetScreens/GUILayoutLANLobby.h"
#include "NetScreens/GUILayoutPreNetGame.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

namespace {

// A field of /proc/self/status ("VmRSS" in kB, "Threads").
long ProcessStatus(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Bytes an attacker might send: noise, valid headers with bad payloads, names that claim more
// than they hold, and valid announcements of ever new games.
std::vector<uint8_t> HostileDatagram(std::mt19937& random, int index) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> bytes;
    switch (index % 4) {
    case 0:
        bytes.resize(std::uniform_int_distribution<size_t>(0, 1100)(random));
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(byte(random));
        break;
    case 1: {
        std::vector<uint8_t> payload(std::uniform_int_distribution<size_t>(0, 40)(random));
        for (uint8_t& b : payload)
            b = static_cast<uint8_t>(byte(random));
        bytes = Frame(static_cast<uint16_t>(std::uniform_int_distribution<int>(0, 8)(random)), payload);
        break;
    }
    case 2:
        bytes = Frame(kNetMsgGameRunning, {0xD7, 0xBF, 0, 1, 3, 0xFF, 0xFF, 0, 0x41});
        break;
    default: {
        NetMsgGameRunning running;
        running.port = static_cast<uint16_t>(index);
        // Half of a kind this version hosts (listed), half of any kind (not listed).
        running.gameType = static_cast<uint16_t>(index % 8 == 3 ? 1 : byte(random));
        running.difficulty = byte(random);
        for (int i = 0; i < 40; ++i)
            running.hostName += static_cast<char16_t>(byte(random) | byte(random) << 8);
        bytes = FrameOf(running);
        break;
    }
    }
    return bytes;
}

class NetLoadTest : public NetScreenTest {};

TEST_F(NetLoadTest, TenThousandHostileDatagramsAtTheLobby) {
    gui.SwitchToLayout(GUILayoutLANLobby::kLayoutId);
    NextFrame();
    const long threadsBefore = ProcessStatus("Threads");
    const long memoryBefore = ProcessStatus("VmRSS");
    std::mt19937 random(20261216);
    RawUdp attacker(Loopback(0, 0, 9));
    const uint16_t wire = SocketMgr::WirePort(lanPortValue);
    const auto start = std::chrono::steady_clock::now();
    int sent = 0;
    for (int i = 0; i < 10000; ++i) {
        sent += attacker.SendTo(HostileDatagram(random, i), Loopback(0, 0, 1), wire) ? 1 : 0;
        if (i % 100 == 99) {
            NextFrame(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Let the lobby take what the system kept.
    for (int frame = 0; frame < 40; ++frame) {
        NextFrame(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long threadsAfter = ProcessStatus("Threads");
    const long memoryAfter = ProcessStatus("VmRSS");
    std::cout << "[ figures  ] " << sent << " datagrams in " << seconds << " s; lines listed "
              << static_cast<GUICtrlScrollList*>(lobby->FindControl(u"games_list"))->GetItemCount()
              << "; threads " << threadsBefore << " -> " << threadsAfter << "; resident memory "
              << memoryBefore << " kB -> " << memoryAfter << " kB; bad-data lines "
              << NetLog::Get().Count(u"Bad network data received.") << std::endl;

    EXPECT_EQ(sent, 10000);
    EXPECT_LE(lobby->Games().Games().size(), LanGameList::kMaxGamesPerHost);
    EXPECT_GT(lobby->Games().Games().size(), 0u) << "valid announcements among the noise are listed";
    EXPECT_EQ(threadsAfter, threadsBefore);
    EXPECT_LT(memoryAfter - memoryBefore, 64 * 1024);
    EXPECT_TRUE(NetLog::Get().Contains(u"Bad network data received."));
    EXPECT_LE(NetLog::Get().Count(u"Bad network data received."), 20) << "rate-limited";
    for (const LanGame& game : lobby->Games().Games())
        EXPECT_LE(game.hostName.size(), kMaxNetNameUnits);
    // Still listening: a real announcement after the flood is heard.
    NetMsgGameRunning real;
    real.port = 55231;
    real.gameType = 1;
    real.hostName = u"Ann";
    RawUdp neighbour(Loopback(0, 0, 10));
    ASSERT_TRUE(neighbour.SendTo(FrameOf(real), Loopback(0, 0, 1), wire));
    EXPECT_TRUE(FramesUntil([&] { return lobby->Games().Find(Loopback(0, 0, 10), 55231) != nullptr; }));
}

TEST_F(NetLoadTest, AHundredConnectsWithGarbageAtAWaitingHost) {
    preGame->SetHosting(false);
    gui.SwitchToLayout(GUILayoutPreNetGame::kLayoutId);
    NextFrame();
    const long threadsBefore = ProcessStatus("Threads");
    const long memoryBefore = ProcessStatus("VmRSS");
    std::mt19937 random(55231);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto start = std::chrono::steady_clock::now();
    int connected = 0;
    for (int i = 0; i < 100; ++i) {
        // The host may be between listeners, when callers are refused at once.
        TcpPeer attacker(preGame->Connection()->BoundPort(), 500);
        if (attacker.Connected()) {
            ++connected;
            std::vector<uint8_t> garbage(std::uniform_int_distribution<size_t>(1, 300)(random));
            for (uint8_t& b : garbage)
                b = static_cast<uint8_t>(byte(random));
            attacker.Write(garbage);
        }
        attacker.Close();
        for (int frame = 0; frame < 3; ++frame) {
            NextFrame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The host ends up waiting again, and a real player can still join it.
    ASSERT_TRUE(FramesUntil([&] { return preGame->Connection()->GetState() == NetConnTCP::kListening; }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long threadsAfter = ProcessStatus("Threads");
    const long memoryAfter = ProcessStatus("VmRSS");
    std::cout << "[ figures  ] 100 connects (" << connected << " accepted) in " << seconds << " s; threads "
              << threadsBefore << " -> " << threadsAfter << "; resident memory " << memoryBefore << " kB -> "
              << memoryAfter << " kB; registered connections " << NetworkMgr::Instance().ConnectionCount()
              << std::endl;
    EXPECT_GT(connected, 0);
    EXPECT_EQ(threadsAfter, threadsBefore);
    EXPECT_EQ(NetworkMgr::Instance().ConnectionCount(), 1u);
    EXPECT_LT(memoryAfter - memoryBefore, 64 * 1024);

    // Callers still queued from the flood are taken one by one, and each one gone makes the host
    // listen afresh, which drops whoever queued behind it: a real player whose join failed
    // presses Join again, and so does this one, until the host asks who it is.
    std::unique_ptr<TcpPeer> player;
    std::vector<std::unique_ptr<NetMsg>> asked;
    int attempts = 0;
    float sinceJoin = 0.0f;
    ASSERT_TRUE(FramesUntil(
        [&] {
            if (!player || !player->Connected() || sinceJoin > 1.0f) {
                player = std::make_unique<TcpPeer>(preGame->Connection()->BoundPort(), 500);
                ++attempts;
                sinceJoin = 0.0f;
                return false;
            }
            sinceJoin += 0.02f;
            for (auto& m : player->Read(std::chrono::milliseconds(10), 1))
                asked.push_back(std::move(m));
            return !asked.empty();
        },
        0.02f, std::chrono::seconds(20)));
    std::cout << "[ figures  ] the player was asked after " << attempts << " join(s)" << std::endl;
    EXPECT_EQ(asked.front()->GetID(), kNetMsgSendMeYourInfo);
}

} // namespace
