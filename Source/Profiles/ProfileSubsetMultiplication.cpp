#include "Profiles/ProfileSubsetMultiplication.h"

#include "Core/Logger.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/ProfileSubsetMultiplication";
constexpr uint32_t kRecordsPresent = 1;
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
    // Records without their fields stand for nothing in the payload: a count beyond its length
    // is damage, not history.
    if (present != kRecordsPresent && count > stream.InputEnd())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        GameSessionStatsMult record;
        if (present == kRecordsPresent)
            record.Serialize(stream, primeSlots);
        records_.push_back(record);
    }
    return true;
}
