#pragma once
// A piece of music: a resource (type code 2) streamed by the audio device straight from its
// payload. The resource manager hands the payload to the resource (keepData), so the bytes the
// stream decodes stay where they are for as long as the stream exists.
#include "Audio/AudioDevice.h"
#include "Resources/Resource.h"

#include <memory>

class MusicStream final : public Resource {
public:
    // stream 0 means the payload could not be used (or there is no sound device). streamBytes is
    // where the device reads the music from.
    MusicStream(uint32_t id, std::weak_ptr<AudioDevice> device, SoundStreamId stream,
                const uint8_t* streamBytes);
    ~MusicStream() override;

    uint32_t TypeCode() const override { return kResourceMusic; }

    SoundStreamId DeviceStream() const { return stream_; }

    // True once the bytes the stream reads belong to this resource. A stream whose payload was
    // freed after loading (its factory registered without keepData) must never be decoded.
    bool OwnsStreamBytes() const;

    // The channel the music was last started on (-1: not playing), and that channel's
    // frequency at the start, which SetStreamSpeed scales.
    int channel = AudioDevice::kNoChannel;
    int frequency = 0;

private:
    std::weak_ptr<AudioDevice> device_;
    SoundStreamId stream_;
    const uint8_t* streamBytes_;
};
