#pragma once
// The fonts and sprites the message box, the fields and the in-game screen share, loaded once at
// start-up and held until shutdown.
#include "Core/ResourceIds.h"
#include "Resources/ResourceHandle.h"

#include <cstdint>

constexpr uint32_t kMessageTextFontId = ResourceIds::kMessageFont;
constexpr uint32_t kMessageButtonNormalId = ResourceIds::kMessageButton;
constexpr uint32_t kMessageButtonHoverId = ResourceIds::kMessageButtonHover;
constexpr uint32_t kMessageButtonPressedId = ResourceIds::kMessageButtonPressed;
constexpr uint32_t kMessageFrameId = ResourceIds::kMessageFrame;
constexpr uint32_t kBlockNumberFontId = ResourceIds::kBlockNumberFont;
constexpr uint32_t kTvStaticSpriteId = ResourceIds::kTvStatic;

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
