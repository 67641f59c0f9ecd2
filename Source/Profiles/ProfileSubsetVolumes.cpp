#include "Profiles/ProfileSubsetVolumes.h"

#include "Core/BinaryStream.h"

#include <algorithm>

bool ProfileSubsetVolumes::Serialize(BinaryStream& stream) {
    uint32_t version = kVersion;
    stream.Transfer(version);
    if (version != kVersion)
        return false;
    stream.Transfer(effects);
    stream.Transfer(music);
    effects = std::min(effects, kFull);
    music = std::min(music, kFull);
    return true;
}
