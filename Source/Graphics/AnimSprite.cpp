#include "Graphics/RefSprite.h"

#include "Core/FrameSchedule.h"

#include <algorithm>

void AnimSprite::SetSprite(SpriteHandle sprite) {
    sprite_ = std::move(sprite);
    frame_ = 0;
    elapsed_ = 0.0f;
    forward_ = true;
    playing_ = false;
}

void AnimSprite::Update(float elapsedSeconds) {
    if (!playing_ || !sprite_)
        return;
    const std::vector<SpriteFrame>& frames = sprite_->Frames();
    const uint32_t count = static_cast<uint32_t>(frames.size());
    if (frame_ >= count)
        return;
    elapsed_ += elapsedSeconds;
    // Frames without a display time would let the loop spin for ever; after a full round of
    // them the rest waits for the next update.
    uint32_t timelessSteps = 0;
    while (playing_ && frames[frame_].time < elapsed_) {
        const float time = frames[frame_].time;
        if (time <= 0.0f && ++timelessSteps > 2 * count)
            break;
        elapsed_ -= time;
        Step(count);
    }
}

float AnimSprite::SecondsToNextFrame() const {
    if (!playing_ || !sprite_ || frame_ >= sprite_->FrameCount())
        return FrameSchedule::kNever;
    return std::max(0.0f, sprite_->Frames()[frame_].time - elapsed_);
}

void AnimSprite::Step(uint32_t count) {
    if (forward_) {
        if (frame_ + 1 < count) {
            ++frame_;
        } else if (sprite_->Mode() == kSpriteLoop) {
            frame_ = 0;
        } else if (sprite_->Mode() == kSpriteBackAndForth) {
            frame_ = count > 1 ? frame_ - 1 : 0;
            forward_ = false;
        } else {
            playing_ = false;
        }
    } else if (frame_ > 0) {
        --frame_;
    } else {
        forward_ = true;
        frame_ = count > 1 ? 1 : 0;
    }
}

void AnimSprite::Restart() {
    if (!sprite_ || sprite_->FrameCount() <= 1)
        return;
    elapsed_ = 0.0f;
    frame_ = 0;
    forward_ = true;
    playing_ = true;
}

Rect AnimSprite::CurrentFrameRect() const {
    return sprite_ ? sprite_->FrameRect(frame_) : Rect{};
}

TCImage* AnimSprite::Image() const {
    return sprite_ ? sprite_->Image() : nullptr;
}
