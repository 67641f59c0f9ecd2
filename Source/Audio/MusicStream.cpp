#include "Audio/MusicStream.h"

#include <functional>

MusicStream::MusicStream(uint32_t id, std::weak_ptr<AudioDevice> device, SoundStreamId stream,
                         const uint8_t* streamBytes)
    : Resource(id), device_(std::move(device)), stream_(stream), streamBytes_(streamBytes) {}

MusicStream::~MusicStream() {
    if (auto device = device_.lock(); device && stream_ != 0)
        device->CloseStream(stream_);
}

bool MusicStream::OwnsStreamBytes() const {
    const std::vector<uint8_t>& kept = KeptData();
    if (kept.empty() || !streamBytes_)
        return false;
    // std::less gives a total order even for pointers into different blocks.
    const std::less<const uint8_t*> before;
    return !before(streamBytes_, kept.data()) && before(streamBytes_, kept.data() + kept.size());
}
