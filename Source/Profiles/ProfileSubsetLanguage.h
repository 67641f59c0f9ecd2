#pragma once
// The language the player chose, stored as "LANG": a version word, then the language's code
// ("de", "pt_BR") as a length byte and that many ASCII letters. A profile without this record
// leaves the language the game speaks when the player logs in (the one the environment asks for).
#include "Profiles/ProfileSubset.h"

#include <cstdint>
#include <string>

constexpr SubsetCode kSubsetLanguage = MakeSubsetCode("LANG");

class ProfileSubsetLanguage : public ProfileSubset {
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kLongestCode = 15;

    SubsetCode GetCode() const override { return kSubsetLanguage; }
    // False for a version this game does not know. A code of anything but letters and '_' reads as
    // no choice.
    bool Serialize(BinaryStream& stream) override;

    std::string code; // empty: no choice
};
