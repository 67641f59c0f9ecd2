#pragma once
// The two volumes the player turns with keys: S cycles the sound effects, M the music, each full
// -> half -> off -> full. A change shows both levels for a moment above every screen and is kept
// in the logged-in player's profile; logging in brings that player's levels back, and nobody
// logged in keeps the levels the game plays at.
#include "Core/ResourceIds.h"
#include "Core/ScreenCodes.h"

#include <cstdint>
#include <string>

class Volumes {
public:
    static constexpr uint32_t kKeyM = VirtualKey::kM;
    static constexpr uint32_t kKeyS = VirtualKey::kS;
    static constexpr float kShownSeconds = 1.5f;
    static constexpr uint32_t kFont = ResourceIds::kMessageFont;
    // The panel's top edge; it is centred across the screen.
    static constexpr int32_t kPanelTop = 12;

    static Volumes& Get();

    // The next level after a press: full -> half -> off -> full.
    static float Next(float level);
    // S or M turns its volume (true); other keys are left alone (false).
    bool HandleKey(uint32_t key);
    void CycleEffects();
    void CycleMusic();
    // The logged-in player's stored levels become the game's; nothing changes when nobody is
    // logged in or the player has no levels stored yet.
    void ApplyPlayer();

    void Update(float elapsedSeconds);
    // Both levels in a small panel while a change is fresh; nothing otherwise.
    void Draw();
    bool Shown() const { return shownFor_ < kShownSeconds; }
    void Hide() { shownFor_ = kShownSeconds; }
    // What the panel reads, such as "Effects 50%   Music 100%".
    static std::u16string Text(float effects, float music);

private:
    Volumes() = default;
    // Keeps both levels in the logged-in player's profile.
    static void Remember();

    float shownFor_ = kShownSeconds;
};
