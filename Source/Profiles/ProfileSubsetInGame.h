#pragma once
// The base of the two history subsets: the records of finished games, newest first, with one
// walking cursor. A history whose stored payload could not be read holds no records, keeps the
// payload to write it back unchanged, and refuses new games until a version of the game that can
// read it opens the profile.
#include "Core/BinaryStream.h"
#include "Profiles/ProfileSubset.h"

#include <cstddef>
#include <vector>

template <typename Record> class ProfileSubsetInGame : public ProfileSubset {
public:
    // The newest record, or none; starts a walk.
    const Record* First() {
        cursor_ = 0;
        return Current();
    }
    // One record older, or none at the end of the walk.
    const Record* Next() {
        if (cursor_ < records_.size())
            ++cursor_;
        return Current();
    }
    const std::vector<Record>& Records() const { return records_; }
    size_t Count() const { return records_.size(); }

    bool IsUnreadable() const { return unreadable_; }
    bool KeepUnreadablePayload(std::vector<uint8_t>& payload) override {
        records_.clear();
        kept_ = std::move(payload);
        unreadable_ = true;
        return true;
    }

protected:
    // A copy at the front, when its play time is above 0 (not a number counts as none).
    bool InsertAtFront(const Record& record) {
        if (!(record.playTime > 0) || unreadable_)
            return false;
        // Once per finished game: moving the older records up costs far less than a frame.
        records_.insert(records_.begin(), record);
        return true;
    }
    // The writing side of an unreadable history: its stored bytes, unchanged. True when done.
    bool WriteKeptPayload(BinaryStream& stream) {
        if (!unreadable_ || !stream.IsWriting())
            return false;
        if (!kept_.empty())
            stream.Transfer(kept_.data(), kept_.size());
        return true;
    }

    std::vector<Record> records_;

private:
    const Record* Current() const { return cursor_ < records_.size() ? &records_[cursor_] : nullptr; }

    size_t cursor_ = 0;
    bool unreadable_ = false;
    std::vector<uint8_t> kept_;
};
