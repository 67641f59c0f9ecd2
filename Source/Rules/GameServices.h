#pragma once
// What the game rules need from the screens, the GUI and audio, as small ports so the rules run
// headless and each part of them sees only what it uses. The rules never draw: the screens paint
// the fields from their state. The application wires real ports onto its managers; tests and
// headless runs use the null ports or HeadlessGameServices.
#include "Core/Geometry.h"
#include "Core/ResourceIds.h"
#include "Core/ScreenCodes.h"
#include "Rules/GameDefines.h"
#include "Rules/IGameProfile.h"

#include <cstdint>
#include <optional>
#include <string_view>

class GameSessionStatsMult;
struct GameSessionStatsAdd;

// Resource identifiers the rules use, under the rules' names (the IDs live in Core/ResourceIds.h).
namespace GameResources {
constexpr int kSoundSelect = ResourceIds::kSoundSelect;
constexpr int kSoundDeselect = ResourceIds::kSoundDeselect;
constexpr int kSoundLand = ResourceIds::kSoundLand;
constexpr int kSoundFastRise = ResourceIds::kSoundFastRise;
constexpr int kSoundClear = ResourceIds::kSoundClear;
constexpr int kSoundMistake = ResourceIds::kSoundMistake;
constexpr int kMusicGame = ResourceIds::kMusicGame;
constexpr int kMusicDanger = ResourceIds::kMusicDanger;
constexpr int kMusicMenu = ResourceIds::kMusicMenu;
constexpr int kSpriteProductSingle = ResourceIds::kProductBlock1;
constexpr int kSpriteProductDouble = ResourceIds::kProductBlock2;
// Prime block faces by prime slot.
constexpr int kSpritePrime[kPrimeSlotCount] = {ResourceIds::kPrimeBlocks[0], ResourceIds::kPrimeBlocks[1],
                                               ResourceIds::kPrimeBlocks[2], ResourceIds::kPrimeBlocks[3],
                                               ResourceIds::kPrimeBlocks[4], ResourceIds::kPrimeBlocks[5],
                                               ResourceIds::kPrimeBlocks[6], ResourceIds::kPrimeBlocks[7]};
} // namespace GameResources

// Layout identifiers the rules switch to.
namespace GameLayouts {
constexpr int kTitle = LayoutIds::kTitle;
constexpr int kResults = LayoutIds::kResults;
constexpr int kInGame = LayoutIds::kInGame;
} // namespace GameLayouts

// Message box answers and button layouts: MsgBoxResult and MsgBoxButtons of Core/ScreenCodes.h.

// Virtual-key codes the game control reacts to.
constexpr int kKeyControl = VirtualKey::kControl;
constexpr int kKeyEscape = VirtualKey::kEscape;

// The in-game screen's head-up display, as the logic fills it.
class GameDisplay {
public:
    virtual ~GameDisplay() = default;
    virtual void ShowScore(uint32_t score) = 0;
    virtual void ShowLevel(int32_t level) = 0;
    virtual void ShowCount(int32_t count) = 0;
    virtual void ShowClock(uint32_t seconds) = 0;
    virtual void ShowCombo(uint32_t chain) = 0;
    virtual void ShowCurrentProduct(int32_t product) = 0; // 0 hides it
    virtual void ArrangeForGame(GameType type) = 0;
    // A tutorial's instruction beside the field; the empty text hides it.
    virtual void ShowTutorialNote(std::u16string_view text) = 0;
    // Draws the eye to the instruction for a moment.
    virtual void FlashTutorialNote() = 0;
    // Where the addition game puts its sum block, (0, 0) when the screen has no place for it.
    virtual Point GetSumBlockPosition() const = 0;
};

// Message boxes are named by a handle; 0 is "no box".
using MsgBoxHandle = int32_t;

// The screens the rules switch between and fill: the in-game screen's display, the layouts and
// the results screen.
class GameScreens {
public:
    virtual ~GameScreens() = default;
    virtual GameDisplay* InGameDisplay() = 0; // the in-game screen, or none
    // The screen showing now (a switch asked for shows at the next frame); -1 for none.
    virtual int CurrentLayout() = 0;
    virtual void SwitchToLayout(int layoutId) = 0;
    virtual bool HasLayout(int layoutId) = 0;
    virtual void ShowProductResults(const GameSessionStatsMult& stats) = 0;
    virtual void ShowAdditionResults(const GameSessionStatsAdd& stats) = 0;
};

// Message boxes: created, shown over everything, polled for an answer, closed and destroyed.
class GameBoxes {
public:
    virtual ~GameBoxes() = default;
    virtual MsgBoxHandle CreateMsgBox(std::u16string_view text, int buttonLayout) = 0;
    virtual MsgBoxHandle CreateOptionsMsgBox(std::u16string_view text, std::u16string_view caption1,
                                             std::u16string_view caption2, std::u16string_view caption3) = 0;
    virtual void ShowMsgBox(MsgBoxHandle box) = 0;
    virtual int MsgBoxResultOf(MsgBoxHandle box) = 0; // MsgBoxResult::kNone until answered
    virtual void CloseMsgBox(MsgBoxHandle box) = 0;   // closes and destroys
};

// Sound effects: a channel, or -1 when nothing plays.
class GameSounds {
public:
    virtual ~GameSounds() = default;
    virtual void PreloadSound(int soundId) = 0;
    virtual int PlaySound(int soundId, bool loop, float fadeInSeconds) = 0;
    virtual void SetChannelVolume(int channel, float level) = 0;
    virtual void FadeOutChannel(int channel, float seconds) = 0;
    virtual void StopChannel(int channel) = 0;
};

// Music streams by resource id.
class GameMusicPlayer {
public:
    virtual ~GameMusicPlayer() = default;
    virtual bool HasMusic(int musicId) = 0;
    virtual void PlayStream(int musicId, bool loop, float fadeInSeconds) = 0;
    virtual void SetStreamVolume(int musicId, float level) = 0;
    virtual void SetStreamSpeed(int musicId, float factor) = 0;
    virtual void FadeOutStream(int musicId, float seconds) = 0;
    virtual void PlayMenuMusic(int musicId) = 0; // 0 fades the menu music out
};

// The keyboard state the rules poll: the fast rise lasts while Ctrl is held.
class GameInput {
public:
    virtual ~GameInput() = default;
    virtual bool IsControlKeyDown() = 0;
};

// No screen, no boxes, no sound, no keyboard: what the rules talk to until the application wires
// its managers in.
class NullGameScreens : public GameScreens {
public:
    GameDisplay* InGameDisplay() override { return nullptr; }
    int CurrentLayout() override { return -1; }
    void SwitchToLayout(int) override {}
    bool HasLayout(int) override { return false; }
    void ShowProductResults(const GameSessionStatsMult&) override {}
    void ShowAdditionResults(const GameSessionStatsAdd&) override {}
};

class NullGameBoxes : public GameBoxes {
public:
    MsgBoxHandle CreateMsgBox(std::u16string_view, int) override { return 0; }
    MsgBoxHandle CreateOptionsMsgBox(std::u16string_view, std::u16string_view, std::u16string_view,
                                     std::u16string_view) override {
        return 0;
    }
    void ShowMsgBox(MsgBoxHandle) override {}
    int MsgBoxResultOf(MsgBoxHandle) override { return MsgBoxResult::kNone; }
    void CloseMsgBox(MsgBoxHandle) override {}
};

class NullGameSounds : public GameSounds {
public:
    void PreloadSound(int) override {}
    int PlaySound(int, bool, float) override { return -1; }
    void SetChannelVolume(int, float) override {}
    void FadeOutChannel(int, float) override {}
    void StopChannel(int) override {}
};

class NullGameMusicPlayer : public GameMusicPlayer {
public:
    bool HasMusic(int) override { return false; }
    void PlayStream(int, bool, float) override {}
    void SetStreamVolume(int, float) override {}
    void SetStreamSpeed(int, float) override {}
    void FadeOutStream(int, float) override {}
    void PlayMenuMusic(int) override {}
};

class NullGameInput : public GameInput {
public:
    bool IsControlKeyDown() override { return false; }
};

// The ports a game manager talks through; a port left out is its null one.
struct GamePorts {
    GameScreens* screens = nullptr;
    GameBoxes* boxes = nullptr;
    GameSounds* sounds = nullptr;
    GameMusicPlayer* music = nullptr;
    GameInput* input = nullptr;

    // Every port from one object that serves them all.
    template <typename All> static GamePorts Of(All& all) { return {&all, &all, &all, &all, &all}; }
};
