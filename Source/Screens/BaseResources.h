#pragma once
// The fonts and sprites the message box, the fields and the in-game screen share, loaded once at
// start-up and held until shutdown.
#include "Resources/ResourceHandle.h"

#include <cstdint>

constexpr uint32_t kMessageTextFontId = 105;
constexpr uint32_t kMessageButtonNormalId = 111;
constexpr uint32_t kMessageButtonHoverId = 112;
constexpr uint32_t kMessageButtonPressedId = 110;
constexpr uint32_t kMessageFrameId = 121;
constexpr uint32_t kBlockNumberFontId = 172;
constexpr uint32_t kTvStaticSpriteId = 170;

// False when a required one is missing (start-up cannot go on); what loaded stays loaded.
bool LoadBaseResources();
void ReleaseBaseResources();

FontHandle MessageTextFont();
SpriteHandle MessageButtonNormalSprite();
SpriteHandle MessageButtonHoverSprite();
SpriteHandle MessageButtonPressedSprite();
SpriteHandle MessageFrameSprite();
FontHandle BlockNumberFont();
SpriteHandle TvStaticSprite();
