// Received network bytes the two ways they arrive. The first byte chooses: odd, the rest is one
// datagram; even, the rest is a TCP stream cut into reads whose sizes the first byte's other bits
// vary. Whatever a frame turns into must write back to a frame that reads back the same.
#include "Net/NetFrameReader.h"
#include "Net/NetMessages.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketConnectionBase.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The frame a message writes; traps when a message read from a frame cannot be written again.
std::vector<uint8_t> Rewrite(const NetMsg& message) {
    std::array<uint8_t, SocketConnectionBase::kFrameCapacity> bytes{};
    MemoryOutBuffer out(bytes.data(), bytes.size());
    try {
        NetWire::WriteU16(out, 0);
        NetWire::WriteU16(out, message.GetID());
        message.Write(out);
    } catch (const BufferOverflowError&) {
        __builtin_trap();
    }
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(out.position)};
}

void CheckRoundTrip(const NetMsg& message) {
    const std::vector<uint8_t> once = Rewrite(message);
    MemoryInBuffer in(once.data(), once.size());
    std::unique_ptr<NetMsg> again = NetworkMgr::Instance().CreateMessage(in, 0, 0);
    if (!again || Rewrite(*again) != once)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterNetMessages();
        return true;
    }();
    (void)registered;
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;

    if (mode & 1) {
        // A datagram is read into the receive half: at most 1024 bytes of it.
        std::vector<uint8_t> frame(data, data + std::min(size, SocketConnectionBase::kFrameCapacity));
        MemoryInBuffer in(frame.data(), frame.size());
        if (std::unique_ptr<NetMsg> message = NetworkMgr::Instance().CreateMessage(in, 1, 2)) {
            if (in.position > in.size)
                __builtin_trap();
            CheckRoundTrip(*message);
        }
        return 0;
    }

    NetFrameReader reader;
    std::vector<std::unique_ptr<NetMsg>> received;
    const size_t step = 1 + (mode >> 1) % 64;
    for (size_t at = 0; at < size; at += step) {
        if (!reader.Append(data + at, std::min(step, size - at), received))
            break;
        // Nothing waits that could never complete a frame.
        if (reader.Waiting() > 2 * SocketConnectionBase::kFrameCapacity)
            __builtin_trap();
    }
    for (const auto& message : received)
        CheckRoundTrip(*message);
    return 0;
}
