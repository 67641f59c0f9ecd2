#include "Profiles/ProfileSubsetAddition.h"

#include "Core/Logger.h"

#include <algorithm>

namespace {
constexpr const char16_t* kLogSource = u"Source/ProfileSubsetAddition";
constexpr uint32_t kRecordFormat = 1;
constexpr uint32_t kRecordBytes = 64;
} // namespace

bool ProfileSubsetAddition::AddSession(const GameSessionStatsAdd& record) {
    if (IsUnreadable() && record.playTime > 0) {
        LOG_WARNING(
            u"The game is not added to the addition history: the stored history could not be read and is "
            u"kept unchanged.");
        return false;
    }
    return InsertAtFront(record);
}

bool ProfileSubsetAddition::Serialize(BinaryStream& stream) {
    if (WriteKeptPayload(stream))
        return true;
    uint32_t version = kVersion;
    stream.Transfer(version);
    if (version != kVersion) {
        LOG_WARNING(u"Unknown addition profile subset version");
        return false;
    }
    uint32_t format = kRecordFormat; // written for readers to come; not checked
    uint32_t count = static_cast<uint32_t>(records_.size());
    stream.Transfer(format);
    stream.Transfer(count);
    if (stream.IsWriting()) {
        for (GameSessionStatsAdd& record : records_)
            record.Serialize(stream);
        return true;
    }
    records_.clear();
    records_.reserve(std::min(count, stream.InputEnd() / kRecordBytes));
    for (uint32_t i = 0; i < count; ++i) {
        GameSessionStatsAdd record;
        record.Serialize(stream);
        records_.push_back(record);
    }
    return true;
}
