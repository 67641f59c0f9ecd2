#include "Screens/Volumes.h"

#include "Audio/AudioDevice.h"
#include "Audio/AudioMgr.h"
#include "Core/FrameSchedule.h"
#include "Core/Logger.h"
#include "Core/Translate.h"
#include "GUI/GUIGraphics.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileSubsetVolumes.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char16_t* kLogSource = u"Source/Volumes";
constexpr int32_t kPadding = 10;
constexpr uint32_t kPanelColour = 0x000000;
constexpr uint32_t kFrameColour = 0xFFD000;

std::u16string Percent(float level) {
    const int percent = static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * 100.0f));
    std::u16string text;
    for (char c : std::to_string(percent))
        text.push_back(static_cast<char16_t>(c));
    return text + u"%";
}

float LevelOf(uint32_t volume) {
    return static_cast<float>(volume) / static_cast<float>(AudioDevice::kMaxVolume);
}
} // namespace

Volumes& Volumes::Get() {
    static Volumes volumes;
    return volumes;
}

float Volumes::Next(float level) {
    if (level < 0.1f)
        return 1.0f;
    if (level < 0.6f)
        return 0.0f;
    return 0.5f;
}

bool Volumes::HandleKey(uint32_t key) {
    if (key == kKeyS)
        CycleEffects();
    else if (key == kKeyM)
        CycleMusic();
    else
        return false;
    return true;
}

void Volumes::CycleEffects() {
    AudioMgr& audio = AudioMgr::Get();
    audio.SetMasterVolume(Next(audio.MasterVolume()));
    shownFor_ = 0;
    Remember();
}

void Volumes::CycleMusic() {
    AudioMgr& audio = AudioMgr::Get();
    audio.SetMusicVolume(Next(audio.MusicVolume()));
    shownFor_ = 0;
    Remember();
}

void Volumes::Remember() {
    PlayerProfile* profile = LoggedInProfile();
    if (!profile)
        return;
    auto* stored = static_cast<ProfileSubsetVolumes*>(profile->GetSubset(kSubsetVolumes));
    const AudioMgr& audio = AudioMgr::Get();
    stored->effects = static_cast<uint32_t>(LevelToVolume(audio.MasterVolume()));
    stored->music = static_cast<uint32_t>(LevelToVolume(audio.MusicVolume()));
    profile->Save();
}

void Volumes::ApplyPlayer() {
    PlayerProfile* profile = LoggedInProfile();
    if (!profile)
        return;
    const std::vector<SubsetCode> stored = profile->StoredCodes();
    if (std::find(stored.begin(), stored.end(), kSubsetVolumes) == stored.end())
        return;
    const auto* levels = static_cast<ProfileSubsetVolumes*>(profile->GetSubset(kSubsetVolumes));
    AudioMgr& audio = AudioMgr::Get();
    audio.SetMasterVolume(LevelOf(levels->effects));
    audio.SetMusicVolume(LevelOf(levels->music));
    LOG_NOTE(u"Sound levels of the player: effects %u, music %u", levels->effects, levels->music);
}

void Volumes::Update(float elapsedSeconds) {
    if (Shown())
        shownFor_ = std::min(shownFor_ + elapsedSeconds, kShownSeconds);
    if (Shown())
        FrameSchedule::Get().FrameIn(kShownSeconds - shownFor_);
}

std::u16string Volumes::Text(float effects, float music) {
    // TRANSLATORS: the two volumes in per cent, such as "50%".
    return FormatText(Tr(u"Effects %s   Music %s"), Percent(effects), Percent(music));
}

void Volumes::Draw() {
    if (!Shown())
        return;
    GUIGraphics& gfx = GetGUIGraphics();
    const AudioMgr& audio = AudioMgr::Get();
    const std::u16string text = Text(audio.MasterVolume(), audio.MusicVolume());
    const int32_t width = gfx.MeasureWidth(kFont, text) + 2 * kPadding;
    const int32_t height = gfx.FontHeight(kFont) + 2 * kPadding;
    const Rect panel{(kScreenWidth - width) / 2, kPanelTop, width, height};
    gfx.FillRect(panel, kPanelColour);
    gfx.DrawRectOutline(panel, kFrameColour);
    gfx.DrawText(kFont, text, {panel.x + kPadding, panel.y + kPadding});
}
