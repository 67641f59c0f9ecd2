#include "Screens/ScreenGameServices.h"

#include "Audio/AudioMgr.h"
#include "Audio/AudioSample.h"
#include "Audio/MusicStream.h"
#include "GUI/GUIMgr.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/RefSprite.h"
#include "Graphics/TCFont.h"
#include "Resources/ResourceMgr.h"
#include "Screens/GUILayoutGameResults.h"
#include "Screens/GUILayoutInGame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr uint32_t kControlKey = 17;

// The length of one round of a sprite's animation; 0 when it does not repeat.
float CycleSeconds(const RefSprite& sprite) {
    const std::vector<SpriteFrame>& frames = sprite.Frames();
    float total = 0;
    for (const SpriteFrame& frame : frames)
        total += std::max(frame.time, 0.0f);
    if (sprite.Mode() == kSpriteBackAndForth && frames.size() > 2) {
        for (size_t i = 1; i + 1 < frames.size(); ++i)
            total += std::max(frames[i].time, 0.0f);
    } else if (sprite.Mode() != kSpriteLoop && sprite.Mode() != kSpriteBackAndForth) {
        return 0;
    }
    return total;
}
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

bool ScreenGameServices::HasSprite(int spriteId) {
    return static_cast<bool>(ResourceMgr::Get().GetSprite(static_cast<uint32_t>(spriteId)));
}

int ScreenGameServices::SpriteFrameAt(int spriteId, float seconds) {
    SpriteHandle sprite = ResourceMgr::Get().GetSprite(static_cast<uint32_t>(spriteId));
    if (!sprite || sprite->FrameCount() <= 1 || seconds <= 0)
        return 0;
    // Only the position within the current round matters; a long-running animation is not
    // replayed from its start.
    const float cycle = CycleSeconds(*sprite);
    if (cycle > 0)
        seconds = std::fmod(seconds, cycle);
    AnimSprite animation(sprite);
    animation.Restart();
    animation.Update(seconds);
    return static_cast<int>(animation.Frame());
}

bool ScreenGameServices::ClipFrame(Rect frame, Point at, const Rect& clip, Rect& source, Point& to) {
    const int32_t left = std::max(at.x, clip.x);
    const int32_t top = std::max(at.y, clip.y);
    const int32_t right = std::min(at.x + frame.width, clip.x + clip.width);
    const int32_t bottom = std::min(at.y + frame.height, clip.y + clip.height);
    if (right <= left || bottom <= top)
        return false;
    source = {frame.x + (left - at.x), frame.y + (top - at.y), right - left, bottom - top};
    to = {left, top};
    return true;
}

void ScreenGameServices::DrawSprite(int spriteId, int frame, Point at, const Rect* clip) {
    SpriteHandle sprite = ResourceMgr::Get().GetSprite(static_cast<uint32_t>(spriteId));
    if (!sprite || !sprite->Image() || sprite->FrameCount() == 0)
        return;
    const uint32_t index = frame < 0 ? 0 : std::min(static_cast<uint32_t>(frame), sprite->FrameCount() - 1);
    Rect source = sprite->FrameRect(index);
    Point to = at;
    if (clip && !ClipFrame(source, at, *clip, source, to))
        return;
    GraphicsMgr::Get().Blit(to, sprite->Image(), source);
}

void ScreenGameServices::DrawText(int fontId, std::u16string_view text, Point at, const Rect* clip) {
    FontHandle font = ResourceMgr::Get().GetFont(static_cast<uint32_t>(fontId));
    if (!font)
        return;
    if (clip)
        GraphicsMgr::Get().DrawTextClipped(font.Get(), text, at, *clip);
    else
        GraphicsMgr::Get().DrawText(font.Get(), text, at);
}

void ScreenGameServices::FillRect(const Rect& rect, uint32_t colour) {
    GraphicsMgr::Get().FillRect(rect, colour);
}

int ScreenGameServices::TextWidth(int fontId, std::u16string_view text) {
    FontHandle font = ResourceMgr::Get().GetFont(static_cast<uint32_t>(fontId));
    return font ? font->MeasureWidth(text) : 0;
}

int ScreenGameServices::FontHeight(int fontId) {
    FontHandle font = ResourceMgr::Get().GetFont(static_cast<uint32_t>(fontId));
    return font ? font->Height() : 0;
}

bool ScreenGameServices::IsControlKeyDown() {
    return GUIMgr::Get().IsKeyDown(kControlKey);
}
Point ScreenGameServices::MousePosition() {
    return GUIMgr::Get().GetMousePos();
}

Rect ScreenGameServices::ScreenRect() {
    const ScreenInfo info = GraphicsMgr::Get().GetScreenInfo();
    if (info.width <= 0 || info.height <= 0)
        return {0, 0, kScreenWidth, kScreenHeight};
    return {0, 0, info.width, info.height};
}
