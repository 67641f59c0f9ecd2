#pragma once
// Cuts a TCP stream into frames. The frames have no length field, so the bytes are gathered and
// frames are taken off the front one at a time, each kind of message telling from its first
// bytes how long it is; an incomplete tail waits for the next read.
#include "Net/NetMsg.h"

#include <memory>
#include <vector>

class NetFrameReader {
public:
    // Adds received bytes and appends the message of every frame now complete (frames whose kind
    // refuses them are skipped). False when the bytes can never form a valid frame: an unknown
    // kind, or a frame longer than any sender builds. The reader is then spent.
    bool Append(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<NetMsg>>& received);
    void Clear() { gathered_.clear(); }
    size_t Waiting() const { return gathered_.size(); }

private:
    std::vector<uint8_t> gathered_;
};
