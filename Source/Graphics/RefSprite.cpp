#include "Graphics/RefSprite.h"

#include "Core/Logger.h"
#include "Graphics/PayloadReader.h"

#include <new>

namespace {
constexpr const char16_t* kLogSource = u"Source/GraphicsMgr";

bool ReadRect(MemoryInBuffer& data, SpriteFrame& frame) {
    return ReadLe32(data, frame.x) && ReadLe32(data, frame.y) && ReadLe32(data, frame.width) &&
           ReadLe32(data, frame.height);
}
} // namespace

std::unique_ptr<RefSpriteImpl> ParseSprite(uint32_t id, MemoryInBuffer& data) {
    constexpr size_t kHeaderSize = 12;
    constexpr size_t kFrameSize = 20;
    if (data.Remaining() < kHeaderSize)
        return nullptr;
    int32_t version = 0, imageId = 0, count = 0;
    ReadLe32(data, version);
    if (version != 1) {
        Logger::Get().LogPlain(kLogNote, u"Unknown sprite file version.");
        return nullptr;
    }
    ReadLe32(data, imageId);
    ReadLe32(data, count);
    if (count < 1)
        return nullptr;
    // Checked before anything is allocated, so a huge count in damaged data costs nothing.
    if (count > 1 && data.Remaining() < 4 + uint64_t(count) * kFrameSize)
        return nullptr;
    std::unique_ptr<RefSpriteImpl> sprite(new (std::nothrow) RefSpriteImpl(id, uint32_t(imageId)));
    if (!sprite) {
        LOG_ERROR(u"Failed to create new sprite");
        return nullptr;
    }
    if (count == 1) {
        SpriteFrame frame;
        if (!ReadRect(data, frame))
            return nullptr;
        frame.time = 1000.0f;
        sprite->AddFrame(frame);
        return sprite;
    }
    int32_t mode = 0;
    ReadLe32(data, mode);
    sprite->SetMode(mode);
    for (int32_t i = 0; i < count; ++i) {
        SpriteFrame frame;
        int32_t milliseconds = 0;
        ReadRect(data, frame);
        ReadLe32(data, milliseconds);
        frame.time = float(double(uint32_t(milliseconds)) / 1000.0);
        sprite->AddFrame(frame);
    }
    return sprite;
}

Rect RefSpriteImpl::FrameRect(uint32_t index) const {
    return index < frames_.size() ? frames_[index].ToRect() : Rect{};
}
