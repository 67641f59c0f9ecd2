#include "Profiles/ProfileSubsetSettings.h"

#include "Core/BinaryStream.h"

#include <algorithm>

ProfileSubsetSettings::ModeChoice* ProfileSubsetSettings::Mode(uint32_t mode) {
    return mode >= 1 && mode <= kModeCount ? &modes_[mode - 1] : nullptr;
}

bool ProfileSubsetSettings::Serialize(BinaryStream& stream) {
    uint32_t pairs = kModeCount;
    stream.Transfer(pairs);
    // Pairs beyond the third are not read: the bytes after the third are the practice block.
    for (uint32_t k = 0; k < pairs && k < kModeCount; ++k) {
        stream.Transfer(modes_[k].difficulty);
        stream.Transfer(modes_[k].timeLimit);
    }
    uint32_t version = kPracticeVersion;
    stream.Transfer(version);
    if (version != kPracticeVersion)
        return true;
    // The allowed primes are stored twice in a row; reading keeps the second copy.
    stream.Transfer(practice_.allowedPrimes);
    stream.Transfer(practice_.allowedPrimes);
    stream.Transfer(practice_.requiredPrimes);
    stream.Transfer(practice_.minProduct);
    stream.Transfer(practice_.maxProduct);
    stream.Transfer(practice_.minFactors);
    stream.Transfer(practice_.maxFactors);
    // The practice set-up offers 2 to 12 factors at the fewest; anything else is damage.
    if (stream.IsReading())
        practice_.minFactors = std::clamp(practice_.minFactors, kFewestFactorsLeast, kFewestFactorsMost);
    return true;
}
