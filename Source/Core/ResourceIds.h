#pragma once
// Every resource the code asks for by number, in one place, grouped by what uses it. Each ID
// carries the kind and the name the data manifests (data/*.manifest) give it; the build checks the
// manifests against this list (tools/idcheck) and fails when an ID is missing from them or is
// declared there with another kind or name. IDs the code never names (sheet images, the screens'
// own pieces, which the layouts name) stay in the manifests alone.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

// Type codes of the resources in resource data files.
enum ResourceType : uint32_t {
    kResourceImage = 0,
    kResourceSample = 1,
    kResourceMusic = 2,
    kResourceFont = 3,
    kResourceSprite = 4,
};

struct ResourceId {
    uint32_t id;
    ResourceType type;
    std::string_view name; // as the manifest declares it

    constexpr operator uint32_t() const { return id; }
};

namespace ResourceIds {

// The message box, loaded at start-up.
inline constexpr ResourceId kMessageFont{105, kResourceFont, "MessageFont"};
inline constexpr ResourceId kMessageFrame{121, kResourceSprite, "MsgBoxFrame"};
inline constexpr ResourceId kMessageButton{111, kResourceSprite, "MsgButton"};
inline constexpr ResourceId kMessageButtonHover{112, kResourceSprite, "MsgButtonHover"};
inline constexpr ResourceId kMessageButtonPressed{110, kResourceSprite, "MsgButtonPressed"};

// The in-game screen: backgrounds, the read-out font over each, the channel number, the TV static.
inline constexpr ResourceId kGameBackgroundCool{129, kResourceSprite, "GameBackground1"};
inline constexpr ResourceId kGameBackgroundWarm{194, kResourceSprite, "GameBackground2"};
inline constexpr ResourceId kHudCoolFont = kMessageFont;
inline constexpr ResourceId kHudWarmFont{133, kResourceFont, "HudWarmFont"};
inline constexpr ResourceId kChannelFont{174, kResourceFont, "ChannelFont"};
inline constexpr ResourceId kTvStatic{170, kResourceSprite, "TvStatic"};
// Headings of the menu screens, and the smaller face a heading takes when it is too long.
inline constexpr ResourceId kTitleFont{340, kResourceFont, "TitleFont"};
inline constexpr ResourceId kTitleFontSmall{348, kResourceFont, "TitleFontSmall"};
// Captions, labels and headings of the screens, each with the smaller font of the same face it
// takes when a longer translation has no room for it.
inline constexpr ResourceId kButtonFont{341, kResourceFont, "ButtonFont"};
inline constexpr ResourceId kButtonFontSmall{349, kResourceFont, "ButtonFontSmall"};
inline constexpr ResourceId kLabelFont{342, kResourceFont, "LabelFont"};
inline constexpr ResourceId kSmallFont{346, kResourceFont, "SmallFont"};
inline constexpr ResourceId kHeadingFont{347, kResourceFont, "HeadingFont"};
inline constexpr ResourceId kHeadingFontSmall{352, kResourceFont, "HeadingFontSmall"};

// The next smaller font of the same face, or 0 when there is none.
constexpr uint32_t SmallerFontOf(uint32_t font) {
    constexpr std::pair<ResourceId, ResourceId> kSmaller[] = {
        {kTitleFont, kTitleFontSmall}, {kButtonFont, kButtonFontSmall},   {kMessageFont, kButtonFontSmall},
        {kLabelFont, kSmallFont},      {kHeadingFont, kHeadingFontSmall},
    };
    for (const auto& [larger, smaller] : kSmaller)
        if (larger.id == font)
            return smaller.id;
    return 0;
}

// Blocks of the game fields. Prime faces and their faces under the pointer go by prime slot
// (2, 3, 5, 7, 11, 13, 17, 19); one-column and two-column versions of the others.
inline constexpr ResourceId kBlockNumberFont{172, kResourceFont, "BlockNumberFont"};
inline constexpr ResourceId kPrimeBlocks[8] = {
    {142, kResourceSprite, "Prime2"},  {144, kResourceSprite, "Prime3"},  {146, kResourceSprite, "Prime5"},
    {148, kResourceSprite, "Prime7"},  {149, kResourceSprite, "Prime11"}, {150, kResourceSprite, "Prime13"},
    {151, kResourceSprite, "Prime17"}, {152, kResourceSprite, "Prime19"},
};
inline constexpr ResourceId kPrimeBlocksHover[8] = {
    {143, kResourceSprite, "Prime2Hover"},  {145, kResourceSprite, "Prime3Hover"},
    {147, kResourceSprite, "Prime5Hover"},  {196, kResourceSprite, "Prime7Hover"},
    {197, kResourceSprite, "Prime11Hover"}, {198, kResourceSprite, "Prime13Hover"},
    {195, kResourceSprite, "Prime17Hover"}, {199, kResourceSprite, "Prime19Hover"},
};
inline constexpr ResourceId kProductBlock1{160, kResourceSprite, "Product1"};
inline constexpr ResourceId kProductBlock2{155, kResourceSprite, "Product2"};
inline constexpr ResourceId kProductBlockHover1{201, kResourceSprite, "Product1Hover"};
inline constexpr ResourceId kProductBlockHover2{200, kResourceSprite, "Product2Hover"};
inline constexpr ResourceId kSelectFrame1{185, kResourceSprite, "SelectFrame1"};
inline constexpr ResourceId kSelectFrame2{186, kResourceSprite, "SelectFrame2"};
inline constexpr ResourceId kStaticBorder1{140, kResourceSprite, "StaticBorder1"};
inline constexpr ResourceId kStaticBorder2{156, kResourceSprite, "StaticBorder2"};
inline constexpr ResourceId kCrate{153, kResourceSprite, "Crate"};

// Sound effects.
inline constexpr ResourceId kSoundSelect{118, kResourceSample, "Select"};
inline constexpr ResourceId kSoundDeselect{119, kResourceSample, "Deselect"};
inline constexpr ResourceId kSoundLand{120, kResourceSample, "Land"};
inline constexpr ResourceId kSoundFastRise{130, kResourceSample, "FastRise"};
inline constexpr ResourceId kSoundClear{131, kResourceSample, "CorrectClear"};
inline constexpr ResourceId kSoundMistake{132, kResourceSample, "Mistake"};
inline constexpr ResourceId kSoundChannelSwitch{187, kResourceSample, "ChannelSwitch"};

// Music.
inline constexpr ResourceId kMusicMenu{127, kResourceMusic, "MenuMusic"};
inline constexpr ResourceId kMusicGame{125, kResourceMusic, "GameMusic"};
inline constexpr ResourceId kMusicDanger{126, kResourceMusic, "DangerMusic"};

// Every ID above, for the manifest check and the data tests. A new constant goes here too.
inline constexpr ResourceId kAll[] = {
    kMessageFont,
    kMessageFrame,
    kMessageButton,
    kMessageButtonHover,
    kMessageButtonPressed,
    kGameBackgroundCool,
    kGameBackgroundWarm,
    kHudWarmFont,
    kChannelFont,
    kTvStatic,
    kTitleFont,
    kTitleFontSmall,
    kButtonFont,
    kButtonFontSmall,
    kLabelFont,
    kSmallFont,
    kHeadingFont,
    kHeadingFontSmall,
    kBlockNumberFont,
    kPrimeBlocks[0],
    kPrimeBlocks[1],
    kPrimeBlocks[2],
    kPrimeBlocks[3],
    kPrimeBlocks[4],
    kPrimeBlocks[5],
    kPrimeBlocks[6],
    kPrimeBlocks[7],
    kPrimeBlocksHover[0],
    kPrimeBlocksHover[1],
    kPrimeBlocksHover[2],
    kPrimeBlocksHover[3],
    kPrimeBlocksHover[4],
    kPrimeBlocksHover[5],
    kPrimeBlocksHover[6],
    kPrimeBlocksHover[7],
    kProductBlock1,
    kProductBlock2,
    kProductBlockHover1,
    kProductBlockHover2,
    kSelectFrame1,
    kSelectFrame2,
    kStaticBorder1,
    kStaticBorder2,
    kCrate,
    kSoundSelect,
    kSoundDeselect,
    kSoundLand,
    kSoundFastRise,
    kSoundClear,
    kSoundMistake,
    kSoundChannelSwitch,
    kMusicMenu,
    kMusicGame,
    kMusicDanger,
};

// True when no two entries of the list share an ID.
constexpr bool AllDistinct() {
    for (size_t i = 0; i < std::size(kAll); ++i)
        for (size_t j = i + 1; j < std::size(kAll); ++j)
            if (kAll[i].id == kAll[j].id)
                return false;
    return true;
}
static_assert(AllDistinct(), "two resource constants share an ID");

} // namespace ResourceIds
