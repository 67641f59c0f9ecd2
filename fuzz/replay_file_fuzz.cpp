// The replay reader on arbitrary bytes: a refusal always says why; a replay it accepts is written
// back to bytes that read to the very same replay, and plays through without harm.
#include "Rules/GameReplay.h"
#include "Rules/ReplayPlayback.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<GameReplay> replay = DecodeReplay(data, size, error);
    if (!replay) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    const std::vector<uint8_t> bytes = EncodeReplay(*replay);
    std::string again;
    const std::optional<GameReplay> reread = DecodeReplay(bytes.data(), bytes.size(), again);
    if (!reread || !(*reread == *replay))
        __builtin_trap();
    // Whatever the steps say, playing them must not crash; keep each run short.
    if (replay->steps.size() <= 2000)
        RunReplayHeadless(*replay);
    return 0;
}
