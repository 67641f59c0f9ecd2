#include "Screens/GameGUILayout.h"

#include "Audio/AudioMgr.h"
#include "Audio/AudioSample.h"
#include "Core/Format.h"
#include "Core/FrameSchedule.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/RefSprite.h"
#include "Graphics/TCFont.h"
#include "Resources/ResourceMgr.h"
#include "Rules/GameDefines.h"
#include "Screens/BaseResources.h"
#include "Screens/PlayerNotices.h"
#include "Screens/Volumes.h"

#include <random>

namespace {
// The static is decoration: it draws its frames from a generator of its own, so the game's random
// sequence depends only on the seed and on play, not on how many frames the menus showed.
uint32_t NextStaticFrame(uint32_t frameCount) {
    static std::minstd_rand generator;
    return static_cast<uint32_t>(generator()) % frameCount;
}
} // namespace

void GameGUILayout::Enter() {
    GUILayout::Enter();
    timeOnScreen_ = 0;
    channelFont_ = ResourceMgr::Get().GetFont(kChannelFontId);
    SampleHandle sound = ResourceMgr::Get().GetSample(kSwitchSoundId);
    int channel = AudioMgr::Get().PlaySample(sound, false, 0.0f);
    AudioMgr::Get().SetChannelVolume(channel, 0.5f);
}

void GameGUILayout::Update(float elapsedSeconds) {
    GUILayout::Update(elapsedSeconds);
    PlayerNotices::Get().Update();
    if (timeOnScreen_ < kStaticSeconds && timeOnScreen_ + elapsedSeconds > kStaticSeconds) {
        CacheStaticControls();
        // The picture has settled: the static, the frame now painted into the background and
        // whatever the screens before used need not stay decoded.
        GraphicsMgr::Get().ReleaseUnshownAfterNextFrame();
    }
    // When the channel number has gone, so has the font it was shown in.
    if (timeOnScreen_ < kChannelSeconds && timeOnScreen_ + elapsedSeconds >= kChannelSeconds)
        GraphicsMgr::Get().ReleaseUnshownAfterNextFrame();
    timeOnScreen_ += elapsedSeconds;
    // The static flickers with a new frame each time; the channel number goes at its time.
    if (timeOnScreen_ < kStaticSeconds)
        FrameSchedule::Get().Animating();
    else if (timeOnScreen_ < kChannelSeconds)
        FrameSchedule::Get().FrameIn(kChannelSeconds - timeOnScreen_);
}

void GameGUILayout::Draw() {
    if (timeOnScreen_ < kStaticSeconds) {
        SpriteHandle tvStatic = TvStaticSprite();
        if (tvStatic && tvStatic->FrameCount() > 0) {
            uint32_t frame = NextStaticFrame(tvStatic->FrameCount());
            GraphicsMgr::Get().BlitStretched({0, 0, kScreenWidth, kScreenHeight}, tvStatic->Image(),
                                             tvStatic->FrameRect(frame), 0);
        }
        for (const char16_t* name : {u"tvframe_sprite", u"back_button"}) {
            if (GUIControl* control = FindControl(name))
                control->Draw();
        }
        return;
    }
    GUILayout::Draw();
    if (timeOnScreen_ < kChannelSeconds) {
        const Rect at = ChannelNumberRect();
        if (at.width > 0)
            GraphicsMgr::Get().DrawText(channelFont_.Get(), FormatText(u"%u", GetId() + 2u), {at.x, at.y});
    }
}

Rect GameGUILayout::TextArea() const {
    if (GetId() == kInGameLayoutId || GetId() == LayoutIds::kVersus)
        return {0, 0, kScreenWidth, kScreenHeight};
    return kPicture;
}

Rect GameGUILayout::ChannelNumberRect() const {
    if (GetId() == kInGameLayoutId || !channelFont_)
        return {};
    TCFont& font = *channelFont_.Get();
    const int32_t width = font.MeasureWidth(FormatText(u"%u", GetId() + 2u));
    const int32_t height = font.Height();
    return {kChannelDisplay.x + (kChannelDisplay.width - width) / 2,
            kChannelDisplay.y + (kChannelDisplay.height - height) / 2, width, height};
}

void GameGUILayout::SetHeading(GUICtrlLabel* heading, const std::u16string& text) {
    if (!heading)
        return;
    GUIGraphics& gfx = GetGUIGraphics();
    const int32_t room = kPicture.width - 2 * kHeadingMargin;
    uint32_t font = FontOrNone(ResourceIds::kTitleFont);
    const uint32_t small = FontOrNone(ResourceIds::kTitleFontSmall);
    if (!font || (small && gfx.MeasureWidth(font, Tr(text)) > room))
        font = small;
    if (!font) {
        heading->SetText(text);
    } else if (gfx.MeasureWidth(font, Tr(text)) > room) {
        // Too long even for the smaller font: it takes two lines or more.
        heading->SetTextAndFont(gfx.WrapText(font, Tr(text), {0, 0, room, kScreenHeight}), font);
    } else {
        heading->SetTextAndFont(text, font);
    }
    CenterHorizontally(heading);
}

float GameGUILayout::NextEffectsVolume(float volume) {
    return Volumes::Next(volume);
}

bool GameGUILayout::HandleMessage(const GUIMessage* message) {
    if (!message)
        return false;
    if (GUILayout::HandleMessage(message))
        return true;
    if (message->GetType() != kMsgKeyDown)
        return false;
    // Letters typed into a name are no volume keys.
    const GUIControl* typing = GetFocus();
    if (!typing || typing->GetType() != kCtrlTextBox)
        Volumes::Get().HandleKey(static_cast<const GUIMessageKeyDown*>(message)->key);
    return true;
}

void GameGUILayout::RebuildBackground() {
    if (GUILayout* current = GUIMgr::Get().GetCurrentLayout())
        current->CacheStaticControls();
}
