#include "Screens/ScreenGameServices.h"

#include "Audio/AudioMgr.h"
#include "Audio/AudioSample.h"
#include "Audio/MusicStream.h"
#include "GUI/GUIMgr.h"
#include "Resources/ResourceMgr.h"
#include "Screens/GUILayoutGameResults.h"
#include "Screens/GUILayoutInGame.h"

#include <cstdint>

namespace {
constexpr uint32_t kControlKey = 17;
} // namespace

GameDisplay* ScreenGameServices::InGameDisplay() {
    return dynamic_cast<GUILayoutInGame*>(GUIMgr::Get().GetLayout(GUILayoutInGame::kLayoutId));
}

int ScreenGameServices::CurrentLayout() {
    const GUILayout* current = GUIMgr::Get().GetCurrentLayout();
    return current && current->GetId() <= INT32_MAX ? static_cast<int>(current->GetId()) : -1;
}

void ScreenGameServices::SwitchToLayout(int layoutId) {
    GUIMgr::Get().SwitchToLayout(static_cast<uint32_t>(layoutId));
}

bool ScreenGameServices::HasLayout(int layoutId) {
    return layoutId >= 0 && GUIMgr::Get().GetLayout(static_cast<uint32_t>(layoutId)) != nullptr;
}

void ScreenGameServices::ShowProductResults(const GameSessionStatsMult& stats) {
    if (auto* results =
            dynamic_cast<GUILayoutGameResults*>(GUIMgr::Get().GetLayout(GUILayoutGameResults::kLayoutId)))
        results->ShowProductResults(stats);
}

void ScreenGameServices::ShowAdditionResults(const GameSessionStatsAdd& stats) {
    if (auto* results =
            dynamic_cast<GUILayoutGameResults*>(GUIMgr::Get().GetLayout(GUILayoutGameResults::kLayoutId)))
        results->ShowAdditionResults(stats);
}

MsgBoxHandle ScreenGameServices::CreateMsgBox(std::u16string_view text, int buttonLayout) {
    return boxes_.Create(text, buttonLayout);
}

MsgBoxHandle ScreenGameServices::CreateOptionsMsgBox(std::u16string_view text, std::u16string_view caption1,
                                                     std::u16string_view caption2,
                                                     std::u16string_view caption3) {
    return boxes_.CreateOptions(text, caption1, caption2, caption3);
}

void ScreenGameServices::ShowMsgBox(MsgBoxHandle box) {
    boxes_.Show(box);
}
int ScreenGameServices::MsgBoxResultOf(MsgBoxHandle box) {
    return boxes_.Result(box);
}
void ScreenGameServices::CloseMsgBox(MsgBoxHandle box) {
    boxes_.Close(box);
}

void ScreenGameServices::PreloadSound(int soundId) {
    ResourceMgr::Get().GetSample(static_cast<uint32_t>(soundId));
}

int ScreenGameServices::PlaySound(int soundId, bool loop, float fadeInSeconds) {
    SampleHandle sample = ResourceMgr::Get().GetSample(static_cast<uint32_t>(soundId));
    if (!sample)
        return -1;
    return AudioMgr::Get().PlaySample(sample, loop, fadeInSeconds);
}

void ScreenGameServices::SetChannelVolume(int channel, float level) {
    if (channel >= 0)
        AudioMgr::Get().SetChannelVolume(channel, level);
}

void ScreenGameServices::FadeOutChannel(int channel, float seconds) {
    if (channel >= 0)
        AudioMgr::Get().FadeOutChannel(channel, seconds);
}

void ScreenGameServices::StopChannel(int channel) {
    if (channel >= 0)
        AudioMgr::Get().StopChannel(channel);
}

bool ScreenGameServices::HasMusic(int musicId) {
    return static_cast<bool>(ResourceMgr::Get().GetMusic(static_cast<uint32_t>(musicId)));
}

void ScreenGameServices::PlayStream(int musicId, bool loop, float fadeInSeconds) {
    if (MusicHandle music = ResourceMgr::Get().GetMusic(static_cast<uint32_t>(musicId)))
        AudioMgr::Get().PlayStream(music, loop, fadeInSeconds);
}

void ScreenGameServices::SetStreamVolume(int musicId, float level) {
    MusicHandle music = ResourceMgr::Get().GetMusic(static_cast<uint32_t>(musicId));
    if (music && music->channel >= 0)
        AudioMgr::Get().SetChannelVolume(music->channel, level);
}

void ScreenGameServices::SetStreamSpeed(int musicId, float factor) {
    if (MusicHandle music = ResourceMgr::Get().GetMusic(static_cast<uint32_t>(musicId)))
        AudioMgr::Get().SetStreamSpeed(music.Get(), factor);
}

void ScreenGameServices::FadeOutStream(int musicId, float seconds) {
    if (MusicHandle music = ResourceMgr::Get().GetMusic(static_cast<uint32_t>(musicId)))
        AudioMgr::Get().FadeOutStream(music.Get(), seconds);
}

void ScreenGameServices::PlayMenuMusic(int musicId) {
    if (musicId == 0) {
        AudioMgr::Get().PlayMusic(nullptr);
        return;
    }
    AudioMgr::Get().PlayMusic(ResourceMgr::Get().GetMusic(static_cast<uint32_t>(musicId)));
}

bool ScreenGameServices::IsControlKeyDown() {
    return GUIMgr::Get().IsKeyDown(kControlKey);
}
