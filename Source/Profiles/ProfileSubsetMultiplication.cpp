#include "Profiles/ProfileSubsetMultiplication.h"

#include "Core/Logger.h"

#include <algorithm>

namespace {
constexpr const char16_t* kLogSource = u"Source/ProfileSubsetMultiplication";
constexpr uint32_t kRecordsPresent = 1;
// A record with no prime pairs: 4 + 16 + 4 + 2 + 20 + 36 bytes.
constexpr uint32_t kSmallestRecordBytes = 82;
} // namespace

bool ProfileSubsetMultiplication::InsertSession(const GameSessionStatsMult& record) {
    if (IsUnreadable() && record.playTime > 0) {
        LOG_WARNING(
            u"The game is not added to the multiplication history: the stored history could not be read "
            u"and is kept unchanged.");
        return false;
    }
    return InsertAtFront(record);
}

bool ProfileSubsetMultiplication::Serialize(BinaryStream& stream) {
    if (WriteKeptPayload(stream))
        return true;
    uint32_t version = kVersion;
    stream.Transfer(version);
    if (version != kVersion) {
        LOG_WARNING(u"Unknown multiplication profile subset version");
        return false;
    }
    uint32_t primeSlots = GameSessionStatsMult::kStoredPrimeSlots;
    uint32_t present = kRecordsPresent;
    uint32_t count = static_cast<uint32_t>(records_.size());
    stream.Transfer(primeSlots);
    stream.Transfer(present);
    stream.Transfer(count);
    if (stream.IsWriting()) {
        for (GameSessionStatsMult& record : records_)
            record.Serialize(stream);
        return true;
    }

    records_.clear();
    // No record takes fewer bytes than this, so a count beyond what the payload can hold is
    // damage, not history; records without their fields are held to the same bound.
    const uint32_t mostRecords = stream.InputEnd() / kSmallestRecordBytes;
    if (present != kRecordsPresent && count > mostRecords)
        return false;
    records_.reserve(std::min(count, mostRecords));
    for (uint32_t i = 0; i < count; ++i) {
        GameSessionStatsMult record;
        if (present == kRecordsPresent)
            record.Serialize(stream, primeSlots);
        records_.push_back(record);
    }
    return true;
}
