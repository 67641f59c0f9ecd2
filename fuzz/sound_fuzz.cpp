// Sound payloads from resource files: decoded whole (effects) and streamed (music), the stream
// read to its end twice with a rewind between.
#include "Platform/SoundDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PcmSound sound;
    std::string error;
    if (DecodeSound(data, size, sound, error) &&
        (sound.channels < 1 || sound.channels > 2 || sound.rate <= 0))
        __builtin_trap();

    if (auto decoder = OpenSoundStream(data, size, error)) {
        std::vector<int16_t> block(1024 * 2);
        for (int pass = 0; pass < 2; ++pass) {
            size_t frames = 0;
            while (size_t got = decoder->Read(block.data(), 1024)) {
                frames += got;
                if (frames > static_cast<size_t>(decoder->Rate()) * kMaxDecodedSeconds)
                    break;
            }
            if (!decoder->Rewind())
                break;
        }
    }
    return 0;
}
