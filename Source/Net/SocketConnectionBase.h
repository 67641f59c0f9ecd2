#pragma once
// One socket of the two-player protocol: sends one framed message at a time and turns what it
// receives into messages. The network manager's update thread polls it while the main thread
// sends on it and a listen thread may accept on it, so every use of the handle is locked.
#include "Net/NetMsg.h"
#include "Net/SocketApi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

using NetMsgList = std::vector<std::unique_ptr<NetMsg>>;

class SocketConnectionBase {
public:
    // Largest frame: a receive reads at most this much, and a frame is built in this much.
    static constexpr size_t kFrameCapacity = 1024;
    // Most datagrams or reads taken in one poll: a flood waits in the system's buffer (which
    // drops what does not fit) instead of holding the update thread.
    static constexpr int kMaxReadsPerPoll = 32;

    SocketConnectionBase() = default;
    explicit SocketConnectionBase(SocketHandle handle) : handle_(handle) {}
    SocketConnectionBase(SocketConnectionBase&& other) noexcept;
    SocketConnectionBase& operator=(SocketConnectionBase&& other) noexcept;
    virtual ~SocketConnectionBase();

    virtual void Close();
    virtual bool Send(const NetMsg* message);
    // Reads whatever waits, without waiting, and appends the messages it holds.
    void Poll(NetMsgList& received);

    bool HasHandle() const;
    // The socket a reader may sleep on until it can be read; kNoSocket once closed.
    SocketHandle Handle() const;

protected:
    // One read; the lock is held. False when nothing more is to be read now.
    virtual bool ReceiveLocked(NetMsgList& received);
    virtual void CloseLocked();
    // Reads into the receive half; the length, or -1 when nothing waits or the read failed (which
    // is logged and closes the socket).
    long ReadLocked(uint32_t& address, uint16_t& port);
    // Builds the frame (reserved word, identifier, payload) in the send half; its length, or 0
    // when the message does not fit.
    size_t BuildFrame(const NetMsg& message);
    uint8_t* ReceiveHalf() { return buffer_.data(); }
    const uint8_t* SendHalf() const { return buffer_.data() + kFrameCapacity; }
    static SocketApi& Api();

    mutable std::mutex lock_;
    SocketHandle handle_ = kNoSocket;

private:
    // The first half receives, the second half builds outgoing frames.
    std::array<uint8_t, 2 * kFrameCapacity> buffer_{};
};
