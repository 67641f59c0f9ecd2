#pragma once
// A named player: settings and the history of every game played, as subsets known by code. A
// subset is parsed from its stored record only when first asked for; records nobody asks for
// (including codes this version does not know) are written back byte for byte.
#include "Core/FileLock.h"
#include "Profiles/ProfileSubset.h"
#include "Rules/IGameProfile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ProfileSubsetAddition;
class ProfileSubsetMultiplication;
class ProfileSubsetSettings;

class PlayerProfile : public IGameProfile {
public:
    static constexpr uint32_t kMagic = 0x5250564B; // "KVPR"
    static constexpr uint32_t kVersion = 1;

    explicit PlayerProfile(std::u16string name);
    ~PlayerProfile() override;
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    const std::u16string& Name() const { return name_; }

    // The subset for the code, parsed from its stored record or made with defaults; none for a
    // code without a subset kind (its stored record, if any, stays stored). The profile owns it.
    ProfileSubset* GetSubset(SubsetCode code);
    ProfileSubsetMultiplication* Multiplication();
    ProfileSubsetAddition* Addition();
    ProfileSubsetSettings* Settings();

    // Reads or writes the whole file. Reading returns false for a header this version does not understand; a
    // record cut short by the end of the file is dropped, with the complete records before it kept.
    bool Serialize(BinaryStream& stream);

    // After reading: whether the header named a newer file version than this one.
    bool WrittenByNewerVersion() const { return newerVersion_; }
    // After reading: whether the file ended inside a record (the records before it were kept).
    bool EndsInsideARecord() const { return cutShort_; }

    // A file written by a newer version of the game is never written over: the player can play,
    // but this profile is not saved.
    bool KeepsFileUnchanged() const { return keepFile_; }
    void SetKeepsFileUnchanged(bool keep) { keepFile_ = keep; }

    // The codes of the records still stored unparsed, ascending.
    std::vector<SubsetCode> StoredCodes() const;

    // Whether a stored record reads (or there is none), was written by a newer version of its
    // subset, or is damaged. The record stays stored either way.
    enum class RecordState { kReadable, kNewerVersion, kDamaged };
    RecordState CheckStoredRecord(SubsetCode code) const;
    // Forgets a stored record (its subset starts afresh).
    void DropStoredRecord(SubsetCode code) { stored_.erase(code); }

    // The lock that keeps a second copy of the game off this profile while it is logged in.
    void HoldLock(FileLock lock) { lock_ = std::move(lock); }

    // IGameProfile
    bool InsertMultiplicationRecord(const GameSessionStatsMult& stats) override;
    bool AddAdditionRecord(const GameSessionStatsAdd& stats) override;
    void Save() override;
    // Into the player's replay folder beside the profile file; a profile of a newer version,
    // which this version never writes, gets none either.
    void KeepReplay(const GameReplay& replay) override;

private:
    static constexpr size_t kFirstPayloadCapacity = 64 * 1024;
    // The subset's payload in the buffer (grown as needed); returns its length.
    static size_t WritePayload(ProfileSubset& subset, std::vector<uint8_t>& buffer);
    bool Write(BinaryStream& stream);
    bool Read(BinaryStream& stream);

    std::u16string name_;
    std::map<SubsetCode, std::unique_ptr<ProfileSubset>> live_;
    std::map<SubsetCode, std::vector<uint8_t>> stored_;
    bool keepFile_ = false;
    bool newerVersion_ = false;
    bool cutShort_ = false;
    FileLock lock_;
};

// The game manager's current player as a profile; none when nobody is logged in.
PlayerProfile* LoggedInProfile();
