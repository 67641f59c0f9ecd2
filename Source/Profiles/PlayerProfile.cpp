#include "Profiles/PlayerProfile.h"

#include "Core/BinaryStream.h"
#include "Core/Logger.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetAddition.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Profiles/ReplayFiles.h"
#include "Rules/GameMgr.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/PlayerProfile";

std::u16string CodeText(SubsetCode code) {
    std::u16string text;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c = static_cast<char16_t>((static_cast<uint32_t>(code) >> shift) & 0xFF);
        text.push_back(c >= 0x20 && c < 0x7F ? c : u'?');
    }
    return text;
}
} // namespace

PlayerProfile::PlayerProfile(std::u16string name) : name_(std::move(name)) {}

PlayerProfile::~PlayerProfile() = default;

ProfileSubset* PlayerProfile::GetSubset(SubsetCode code) {
    if (auto live = live_.find(code); live != live_.end())
        return live->second.get();
    std::unique_ptr<ProfileSubset> subset = CreateProfileSubset(code);
    if (!subset)
        return nullptr; // an unknown code's stored record stays, to be written back unchanged
    if (auto stored = stored_.find(code); stored != stored_.end()) {
        std::vector<uint8_t> payload = std::move(stored->second);
        stored_.erase(stored);
        bool read = false;
        try {
            MemoryInBuffer in(payload.data(), payload.size());
            BinaryStream stream(in);
            read = subset->Serialize(stream);
        } catch (const BufferOverflowError&) {
            LOG_WARNING(u"The %s record of profile %s is cut short.", CodeText(code), name_);
        }
        if (!read) {
            std::unique_ptr<ProfileSubset> fresh = CreateProfileSubset(code);
            if (fresh->KeepUnreadablePayload(payload))
                LOG_WARNING(
                    u"The %s history of profile %s cannot be read by this version; it is kept unchanged "
                    u"and new games are not added to it.",
                    CodeText(code), name_);
            subset = std::move(fresh);
        }
    }
    return live_.emplace(code, std::move(subset)).first->second.get();
}

ProfileSubsetMultiplication* PlayerProfile::Multiplication() {
    return static_cast<ProfileSubsetMultiplication*>(GetSubset(kSubsetMultiplication));
}

ProfileSubsetAddition* PlayerProfile::Addition() {
    return static_cast<ProfileSubsetAddition*>(GetSubset(kSubsetAddition));
}

ProfileSubsetSettings* PlayerProfile::Settings() {
    return static_cast<ProfileSubsetSettings*>(GetSubset(kSubsetSettings));
}

std::vector<SubsetCode> PlayerProfile::StoredCodes() const {
    std::vector<SubsetCode> codes;
    for (const auto& [code, bytes] : stored_)
        codes.push_back(code);
    return codes;
}

PlayerProfile::RecordState PlayerProfile::CheckStoredRecord(SubsetCode code) const {
    const auto stored = stored_.find(code);
    if (stored == stored_.end())
        return RecordState::kReadable;
    std::unique_ptr<ProfileSubset> subset = CreateProfileSubset(code);
    if (!subset)
        return RecordState::kReadable; // kept byte for byte, whatever it holds
    const std::vector<uint8_t>& payload = stored->second;
    try {
        MemoryInBuffer in(payload.data(), payload.size());
        BinaryStream stream(in);
        if (subset->Serialize(stream))
            return RecordState::kReadable;
    } catch (const BufferOverflowError&) {
        return RecordState::kDamaged;
    }
    // Every versioned subset begins with its version: a larger one than this game knows is a
    // newer game's, anything else is damage.
    uint32_t version = 0;
    if (payload.size() >= 4)
        version = uint32_t{payload[0]} | uint32_t{payload[1]} << 8 | uint32_t{payload[2]} << 16 |
                  uint32_t{payload[3]} << 24;
    return version > 1 ? RecordState::kNewerVersion : RecordState::kDamaged;
}

bool PlayerProfile::Serialize(BinaryStream& stream) {
    return stream.IsWriting() ? Write(stream) : Read(stream);
}

size_t PlayerProfile::WritePayload(ProfileSubset& subset, std::vector<uint8_t>& buffer) {
    if (buffer.size() < kFirstPayloadCapacity)
        buffer.resize(kFirstPayloadCapacity);
    for (;;) {
        MemoryOutBuffer out(buffer.data(), buffer.size());
        BinaryStream stream(out);
        try {
            subset.Serialize(stream);
            return out.position;
        } catch (const BufferOverflowError&) {
            buffer.resize(buffer.size() * 2); // and again, with room to spare
        }
    }
}

bool PlayerProfile::Write(BinaryStream& stream) {
    uint32_t magic = kMagic;
    uint32_t version = kVersion;
    stream.Transfer(magic);
    stream.Transfer(version);
    // Each payload is put together in memory first and reaches the stream in one piece: field by
    // field writes to a file stream cost a player of several years far more than a frame.
    std::vector<uint8_t> payload;
    for (auto& [code, subset] : live_) {
        SubsetCode written = subset->GetCode();
        auto size = static_cast<uint32_t>(WritePayload(*subset, payload));
        stream.Transfer(written);
        stream.Transfer(size);
        if (size)
            stream.Transfer(payload.data(), size);
    }
    for (auto& [code, bytes] : stored_) {
        SubsetCode written = code;
        auto size = static_cast<uint32_t>(bytes.size());
        stream.Transfer(written);
        stream.Transfer(size);
        if (!bytes.empty())
            stream.Transfer(bytes.data(), bytes.size());
    }
    return true;
}

bool PlayerProfile::Read(BinaryStream& stream) {
    uint32_t magic = kMagic;
    stream.Transfer(magic);
    if (magic != kMagic)
        return false;
    uint32_t version = kVersion;
    stream.Transfer(version);
    if (version != kVersion) {
        newerVersion_ = version > kVersion && !stream.Failed();
        return false;
    }
    const uint32_t end = stream.InputEnd();
    // A failed stream tells the largest value, which ends the loop.
    while (stream.Tell() < end) {
        SubsetCode code = 0;
        uint32_t size = 0;
        stream.Transfer(code);
        stream.Transfer(size);
        const uint32_t at = stream.Tell();
        if (stream.Failed() || at > end || size > end - at) {
            LOG_WARNING(u"Profile %s ends inside its %s record; the records before it are kept.", name_,
                        CodeText(code));
            cutShort_ = true;
            break;
        }
        std::vector<uint8_t> bytes(size);
        if (size)
            stream.Transfer(bytes.data(), size);
        if (stream.Failed()) {
            cutShort_ = true;
            break;
        }
        // Of two records with one code the first one counts.
        stored_.emplace(code, std::move(bytes));
    }
    return true;
}

bool PlayerProfile::InsertMultiplicationRecord(const GameSessionStatsMult& stats) {
    ProfileSubsetMultiplication* history = Multiplication();
    return history && history->InsertSession(stats);
}

bool PlayerProfile::AddAdditionRecord(const GameSessionStatsAdd& stats) {
    ProfileSubsetAddition* history = Addition();
    return history && history->AddSession(stats);
}

void PlayerProfile::Save() {
    SaveProfile(*this);
}

void PlayerProfile::KeepReplay(const GameReplay& replay) {
    if (keepFile_)
        return;
    std::string error;
    if (!KeepReplayFile(ReplayFolder(name_), replay, error))
        LOG_WARNING(u"The replay of %s's game is not kept: %s", name_, error);
}

PlayerProfile* LoggedInProfile() {
    return dynamic_cast<PlayerProfile*>(GameMgr::Get().Profile());
}
