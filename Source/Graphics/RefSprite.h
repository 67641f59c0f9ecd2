#pragma once
// Sprites: one or more frames, each a rectangle in one image, with display times and a
// playback mode; AnimSprite walks through them over time.
#include "Core/BinaryStream.h"
#include "Core/Geometry.h"
#include "Graphics/TCImage.h"
#include "Resources/ResourceHandle.h"

#include <memory>
#include <vector>

struct SpriteFrame {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float time = 0.0f; // display time in seconds

    Rect ToRect() const { return {x, y, width, height}; }
    static SpriteFrame FromRect(const Rect& rect, float seconds) {
        return {rect.x, rect.y, rect.width, rect.height, seconds};
    }
};

enum SpriteMode : int32_t {
    kSpriteSingleFrame = 0,
    kSpriteLoop = 1,
    kSpriteBackAndForth = 2,
    // any other value: play once
};

class RefSprite : public Resource {
public:
    using Resource::Resource;
    uint32_t TypeCode() const override { return kResourceSprite; }
    void DropReferences() override { SetImage(ImageHandle()); }

    // The frame's rectangle; all zero for an index past the last frame.
    virtual Rect FrameRect(uint32_t index) const = 0;
    virtual TCImage* Image() const = 0;
    virtual ImageHandle GetImageHandle() const = 0;
    virtual const std::vector<SpriteFrame>& Frames() const = 0;
    virtual uint32_t FrameCount() const = 0;
    virtual void SetMode(int32_t mode) = 0;
    virtual int32_t Mode() const = 0;
    virtual uint32_t ImageID() const = 0;
    virtual void SetImage(ImageHandle image) = 0;
};

class RefSpriteImpl final : public RefSprite {
public:
    RefSpriteImpl(uint32_t id, uint32_t imageId) : RefSprite(id), imageId_(imageId) {}

    Rect FrameRect(uint32_t index) const override;
    TCImage* Image() const override { return image_.Get(); }
    ImageHandle GetImageHandle() const override { return image_; }
    const std::vector<SpriteFrame>& Frames() const override { return frames_; }
    uint32_t FrameCount() const override { return static_cast<uint32_t>(frames_.size()); }
    void SetMode(int32_t mode) override { mode_ = mode; }
    int32_t Mode() const override { return mode_; }
    uint32_t ImageID() const override { return imageId_; }
    void SetImage(ImageHandle image) override { image_ = std::move(image); }

    void AddFrame(const SpriteFrame& frame) { frames_.push_back(frame); }

private:
    uint32_t imageId_;
    ImageHandle image_;
    std::vector<SpriteFrame> frames_;
    int32_t mode_ = kSpriteSingleFrame;
};

// Parses a sprite payload; null when it is unusable.
std::unique_ptr<RefSpriteImpl> ParseSprite(uint32_t id, MemoryInBuffer& data);

// The frame and time state of one sprite. Created stopped on frame 0; Restart starts it.
class AnimSprite {
public:
    AnimSprite() = default;
    explicit AnimSprite(SpriteHandle sprite) : sprite_(std::move(sprite)) {}
    virtual ~AnimSprite() = default;
    AnimSprite(const AnimSprite&) = default;
    AnimSprite& operator=(const AnimSprite&) = default;

    virtual void Update(float elapsedSeconds);
    virtual void Restart();
    // Seconds until the picture changes to its next frame; infinite when it does not play.
    float SecondsToNextFrame() const;
    virtual Rect CurrentFrameRect() const;
    virtual TCImage* Image() const;
    virtual bool HasSprite() const { return static_cast<bool>(sprite_); }

    void SetSprite(SpriteHandle sprite);
    RefSprite* Sprite() const { return sprite_.Get(); }
    uint32_t Frame() const { return frame_; }
    float Elapsed() const { return elapsed_; }
    bool IsPlaying() const { return playing_; }
    bool IsForward() const { return forward_; }

private:
    void Step(uint32_t frameCount);

    SpriteHandle sprite_;
    uint32_t frame_ = 0;
    float elapsed_ = 0.0f;
    bool forward_ = true;
    bool playing_ = false;
};
