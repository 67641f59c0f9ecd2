#include "Screens/BaseResources.h"

#include "Core/Logger.h"
#include "Resources/ResourceMgr.h"

namespace {
// Loading them is part of the game definitions' start-up step.
constexpr const char16_t* kLogSource = u"Source/GameDefines";
} // namespace

namespace {
struct BaseResources {
    FontHandle messageFont;
    SpriteHandle buttonNormal;
    SpriteHandle buttonHover;
    SpriteHandle buttonPressed;
    SpriteHandle messageFrame;
    FontHandle blockFont;
    SpriteHandle tvStatic;
};

BaseResources& Base() {
    static BaseResources base;
    return base;
}
} // namespace

bool LoadBaseResources() {
    ResourceMgr& resources = ResourceMgr::Get();
    BaseResources& base = Base();
    base.messageFont = resources.GetFont(kMessageTextFontId);
    if (!base.messageFont)
        return false;
    base.buttonNormal = resources.GetSprite(kMessageButtonNormalId);
    base.buttonHover = resources.GetSprite(kMessageButtonHoverId);
    base.buttonPressed = resources.GetSprite(kMessageButtonPressedId);
    if (!base.buttonNormal) {
        LOG_CRITICAL(u"Failed to load the normal message box buttons");
        return false;
    }
    base.messageFrame = resources.GetSprite(kMessageFrameId);
    if (!base.messageFrame) {
        LOG_CRITICAL(u"Failed to load the message box sprite");
        return false;
    }
    base.blockFont = resources.GetFont(kBlockNumberFontId);
    if (!base.blockFont) {
        LOG_CRITICAL(u"Failed to load the non-prime block text font");
        return false;
    }
    base.tvStatic = resources.GetSprite(kTvStaticSpriteId);
    if (!base.tvStatic) {
        LOG_CRITICAL(u"Failed to load TV static sprite");
        return false;
    }
    return true;
}

void ReleaseBaseResources() {
    Base() = BaseResources{};
}

FontHandle MessageTextFont() {
    return Base().messageFont;
}
SpriteHandle MessageButtonNormalSprite() {
    return Base().buttonNormal;
}
SpriteHandle MessageButtonHoverSprite() {
    return Base().buttonHover;
}
SpriteHandle MessageButtonPressedSprite() {
    return Base().buttonPressed;
}
SpriteHandle MessageFrameSprite() {
    return Base().messageFrame;
}
FontHandle BlockNumberFont() {
    return Base().blockFont;
}
SpriteHandle TvStaticSprite() {
    return Base().tvStatic;
}
