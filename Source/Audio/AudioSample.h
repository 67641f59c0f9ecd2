#pragma once
// A sound effect: a resource (type code 1) whose sound lives in the audio device.
#include "Audio/AudioDevice.h"
#include "Resources/Resource.h"

#include <memory>

class AudioSample final : public Resource {
public:
    // sample 0 means the payload could not be used (or there is no sound device): such a sample
    // exists but never plays.
    AudioSample(uint32_t id, std::weak_ptr<AudioDevice> device, SoundSampleId sample);
    ~AudioSample() override;

    uint32_t TypeCode() const override { return kResourceSample; }

    SoundSampleId DeviceSample() const { return sample_; }

private:
    // Weak: the device may close (audio shut down first) while resources are still around.
    std::weak_ptr<AudioDevice> device_;
    SoundSampleId sample_;
};
