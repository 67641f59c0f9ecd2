#pragma once
// The player's choices, stored as "STNS": for each of the three game modes the time limit and
// difficulty last chosen, and the practice parameters of the practice set-up.
#include "Profiles/ProfileSubset.h"
#include "Rules/GameDefines.h"

#include <array>

class ProfileSubsetSettings : public ProfileSubset {
public:
    static constexpr uint32_t kModeCount = 3;
    static constexpr uint32_t kPracticeVersion = 1;
    // The range of the practice set-up's fewest factors; a stored value outside it reads as the
    // nearest end.
    static constexpr int32_t kFewestFactorsLeast = 2;
    static constexpr int32_t kFewestFactorsMost = 12;

    struct ModeChoice {
        uint32_t timeLimit = 0; // seconds; 0 is untimed
        uint32_t difficulty = 3;
        friend bool operator==(const ModeChoice&, const ModeChoice&) = default;
    };

    SubsetCode GetCode() const override { return kSubsetSettings; }
    // A settings payload is never rejected: what cannot be read keeps its default.
    bool Serialize(BinaryStream& stream) override;

    // The choice for mode 1 to 3 (Kelvado mode, Ceiling, Zivizaze Daraze); none for other modes.
    ModeChoice* Mode(uint32_t mode);
    PracticeParameters& Practice() { return practice_; }

private:
    std::array<ModeChoice, kModeCount> modes_{ModeChoice{0, 3}, ModeChoice{0, 3}, ModeChoice{300, 3}};
    PracticeParameters practice_;
};
