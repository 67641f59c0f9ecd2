#include "Audio/AudioSample.h"

AudioSample::AudioSample(uint32_t id, std::weak_ptr<AudioDevice> device, SoundSampleId sample)
    : Resource(id), device_(std::move(device)), sample_(sample) {}

AudioSample::~AudioSample() {
    if (auto device = device_.lock(); device && sample_ != 0)
        device->FreeSample(sample_);
}
