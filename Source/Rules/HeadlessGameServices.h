#pragma once
// Game ports without screen or speakers that remember what the game asked for: the display
// texts, the layouts, the message boxes (answered by the caller), sounds and music.
// Used by tests, the benchmark and any headless run.
#include "Rules/GameServices.h"
#include "Rules/GameSessionStatsMult.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class HeadlessDisplay : public GameDisplay {
public:
    void ShowScore(uint32_t v) override { score = v; }
    void ShowLevel(int32_t v) override { level = v; }
    void ShowCount(int32_t v) override { count = v; }
    void ShowClock(uint32_t v) override {
        clock = v;
        clocks.push_back(v);
        ++clockUpdates;
    }
    void ShowCombo(uint32_t v) override { combo = v; }
    void ShowCurrentProduct(int32_t v) override { currentProduct = v; }
    void ArrangeForGame(GameType t) override { arrangedFor = t; }
    void ShowTutorialNote(std::u16string_view text) override {
        tutorialNote = std::u16string(text);
        notes.push_back(tutorialNote);
    }
    void FlashTutorialNote() override { ++noteFlashes; }
    Point GetSumBlockPosition() const override { return sumBlockPosition; }

    uint32_t score = 0;
    int32_t level = 0;
    int32_t count = 0;
    uint32_t clock = 0;
    int clockUpdates = 0;
    std::vector<uint32_t> clocks; // every value shown, in order
    uint32_t combo = 0;
    int32_t currentProduct = 0;
    std::optional<GameType> arrangedFor;
    std::u16string tutorialNote;
    std::vector<std::u16string> notes; // every note shown, in order
    int noteFlashes = 0;
    Point sumBlockPosition{716, 590};
};

class HeadlessGameServices : public GameScreens,
                             public GameBoxes,
                             public GameSounds,
                             public GameMusicPlayer,
                             public GameInput {
public:
    struct Box {
        std::u16string text;
        int buttonLayout = 0;
        std::vector<std::u16string> captions;
        int result = MsgBoxResult::kNone;
        bool shown = false;
        bool closed = false;
    };
    struct SoundPlay {
        int soundId;
        int channel;
        bool loop;
        float fadeIn;
    };

    GameDisplay* InGameDisplay() override { return hasScreen ? &display : nullptr; }
    int CurrentLayout() override { return currentLayout; }
    void SwitchToLayout(int id) override { layouts.push_back(id); }
    bool HasLayout(int id) override { return missingLayouts.count(id) == 0; }
    void ShowProductResults(const GameSessionStatsMult& s) override { productResults = s; }
    void ShowAdditionResults(const GameSessionStatsAdd& s) override { additionResults = s; }

    MsgBoxHandle CreateMsgBox(std::u16string_view text, int buttonLayout) override;
    MsgBoxHandle CreateOptionsMsgBox(std::u16string_view text, std::u16string_view c1, std::u16string_view c2,
                                     std::u16string_view c3) override;
    void ShowMsgBox(MsgBoxHandle box) override;
    int MsgBoxResultOf(MsgBoxHandle box) override;
    void CloseMsgBox(MsgBoxHandle box) override;

    void PreloadSound(int id) override { preloaded.insert(id); }
    int PlaySound(int id, bool loop, float fadeIn) override;
    void SetChannelVolume(int channel, float level) override { channelVolume[channel] = level; }
    void FadeOutChannel(int channel, float) override { fadedChannels.push_back(channel); }
    void StopChannel(int channel) override { stoppedChannels.push_back(channel); }

    bool HasMusic(int id) override { return missingMusic.count(id) == 0; }
    void PlayStream(int id, bool, float) override { streamsPlayed.push_back(id); }
    void SetStreamVolume(int id, float level) override { streamVolume[id] = level; }
    void SetStreamSpeed(int id, float factor) override { streamSpeed[id] = factor; }
    void FadeOutStream(int id, float) override { streamsFaded.push_back(id); }
    void PlayMenuMusic(int id) override { menuMusic.push_back(id); }

    bool IsControlKeyDown() override { return controlDown; }

    GamePorts Ports() { return GamePorts::Of(*this); }

    // The newest box not yet closed, or 0.
    MsgBoxHandle OpenBox() const;
    const Box* BoxInfo(MsgBoxHandle box) const;
    // Answers a box as a click on one of its buttons would.
    void Answer(MsgBoxHandle box, int result);
    int CountSounds(int soundId) const;

    // Configuration.
    bool hasScreen = true;
    int currentLayout = -1;   // the screen the player is on
    bool refuseBoxes = false; // no box can be made, as when a caption is missing
    bool controlDown = false;
    std::set<int> missingLayouts;
    std::set<int> missingMusic;
    // Keeps the sound log short when a long run does not need it.
    bool recordSounds = true;

    // What happened.
    HeadlessDisplay display;
    std::vector<int> layouts;
    std::optional<GameSessionStatsMult> productResults;
    std::optional<GameSessionStatsAdd> additionResults;
    std::map<MsgBoxHandle, Box> boxes;
    std::set<int> preloaded;
    std::vector<SoundPlay> sounds;
    std::map<int, float> channelVolume;
    std::vector<int> fadedChannels;
    std::vector<int> stoppedChannels;
    std::vector<int> streamsPlayed;
    std::map<int, float> streamVolume;
    std::map<int, float> streamSpeed;
    std::vector<int> streamsFaded;
    std::vector<int> menuMusic;

private:
    MsgBoxHandle nextBox_ = 1;
    int nextChannel_ = 1;
};
