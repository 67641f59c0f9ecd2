#pragma once
// The owner of the game's network connections. It starts the socket layer, keeps the list of
// registered connections that its update thread updates under the list's lock whenever one of
// their sockets has something to read (every 50 milliseconds while one of them is connecting; a
// listener's own thread wakes it when the peer is in), turns received frames into messages through
// a registry of message kinds, and makes the four kinds of connection the multiplayer screens use.
// The screens own the connections they make through handles that take them off the list when
// dropped; the manager only lists them.
#include "Net/NetConnLAN.h"
#include "Net/NetConnTCP.h"
#include "Net/NetMsg.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class NetworkMgr {
public:
    static constexpr int kPollMilliseconds = 50;
    // The update thread's longest sleep while every connection waits on its socket.
    static constexpr int kLongestSleepMilliseconds = 1000;
    // How often a screen that shows the network's state looks at it again.
    static constexpr float kPollSeconds = static_cast<float>(kPollMilliseconds) / 1000.0f;
    static constexpr size_t kFrameHeaderSize = 4;
    // The UDP port values of the lobby and of the firewall test's pair (see SocketMgr::WirePort).
    static constexpr uint16_t kLanPortValue = 32053;
    static constexpr uint16_t kTestListenPortValue = 12345;
    static constexpr uint16_t kTestSendPortValue = 1234;
    // At most this many "Bad network data received." lines per window; the rest are counted.
    static constexpr unsigned kBadDataLinesPerWindow = 10;
    static constexpr std::chrono::seconds kBadDataWindow{10};

    static NetworkMgr& Instance();
    ~NetworkMgr();

    // Starts the socket layer and the update thread; false (and stopped) on failure.
    bool Init();
    // Stops the threads, closes every registered connection and empties the list.
    void Shutdown();
    bool IsStarted() const { return started_; }

    NetConnHandle<NetConnLAN> OpenLANListener();
    // Only sends, so it is not registered.
    NetConnHandle<NetConnLAN> OpenLANBroadcaster();
    NetConnHandle<NetConnLAN> OpenLANTestPair();
    // Starts connecting without waiting: the update thread finishes the connect, and the state
    // tells (kConnecting, then kConnected or kIdle). Registered whether or not it connects.
    NetConnHandle<NetConnTCP> OpenTCPConnection(uint16_t port, uint32_t address);
    // Registered whether or not it listens; its state tells.
    NetConnHandle<NetConnTCP> OpenTCPListener();
    // Takes the connection off the list (if it is there) and closes it. Dropping its handle does
    // this and then destroys it.
    void RemoveConnection(NetworkConnection* connection);
    size_t ConnectionCount() const;

    // Registers a message kind: how to read it and how long its frame is on a TCP stream. An
    // identifier registered again is logged and replaced.
    void RegisterMessage(uint16_t id, NetMsgFactory factory, NetPayloadMeasure measure = nullptr);
    bool HasMessage(uint16_t id) const;
    // The message a frame holds, or null: too short, unknown kind, or a payload its kind
    // refuses (silently), or one shorter than its fields (logged as bad data).
    std::unique_ptr<NetMsg> CreateMessage(MemoryInBuffer& frame, uint32_t senderAddress, uint16_t senderPort);
    // The length of the frame at the front of the bytes of a TCP stream (header included).
    NetPayloadLength MeasureFrame(const uint8_t* bytes, size_t available) const;
    // Logs "Bad network data received." within the rate limit.
    void ReportBadData();

    // Opens and closes a UDP sender and receiver pair so that a firewall notices them.
    void TestFirewall();

    // The lobby's port value; tests move it off the real one.
    uint16_t LanPortValue() const { return lanPortValue_; }
    void SetLanPortValue(uint16_t value) { lanPortValue_ = value; }

private:
    NetworkMgr();
    struct Kind {
        NetMsgFactory factory = nullptr;
        NetPayloadMeasure measure = nullptr;
    };

    void Register(NetworkConnection* connection);
    void UpdateLoop();
    // Ends the update thread's sleep, so that it looks at the list again.
    void WakeUpdateThread();
    Kind FindKind(uint16_t id) const;

    mutable std::mutex registryLock_;
    std::map<uint16_t, Kind> registry_;

    mutable std::mutex connectionsLock_;
    std::vector<NetworkConnection*> connections_;

    std::atomic<bool> stop_{false};
    std::atomic<bool> listenerStop_{false};
    std::atomic<bool> started_{false};
    std::mutex wakeLock_;
    std::condition_variable wake_;
    // Wakes the update thread from its sleep on the sockets.
    std::atomic<SocketHandle> waker_{kNoSocket};
    std::thread updateThread_;
    uint16_t lanPortValue_ = kLanPortValue;

    std::mutex badDataLock_;
    std::chrono::steady_clock::time_point badDataWindowStart_{};
    unsigned badDataLogged_ = 0;
    unsigned badDataSuppressed_ = 0;
};
