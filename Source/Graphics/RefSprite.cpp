#include "Graphics/RefSprite.h"

#include "Core/Logger.h"
#include "Graphics/GraphicsPayloads.h"

#include <new>

namespace {
constexpr const char16_t* kLogSource = u"Source/GraphicsMgr";
} // namespace

std::unique_ptr<RefSpriteImpl> ParseSprite(uint32_t id, MemoryInBuffer& data) {
    if (data.Remaining() < SpriteHeader::kSize)
        return nullptr;
    BinaryStream stream(data);
    SpriteHeader header;
    TransferSpriteHeader(stream, header);
    if (header.version != SpriteHeader::kVersion) {
        Logger::Get().LogPlain(kLogNote, u"Unknown sprite file version.");
        return nullptr;
    }
    const int32_t count = header.count;
    if (count < 1)
        return nullptr;
    // Checked before anything is allocated, so a huge count in damaged data costs nothing.
    if (count > 1 && data.Remaining() < SpriteBody::kModeSize + uint64_t(count) * SpriteBody::kFrameSize)
        return nullptr;
    std::unique_ptr<RefSpriteImpl> sprite(new (std::nothrow) RefSpriteImpl(id, header.imageId));
    if (!sprite) {
        LOG_ERROR(u"Failed to create new sprite");
        return nullptr;
    }
    if (count == 1 && data.Remaining() < SpriteBody::kSingleFrameSize)
        return nullptr;
    SpriteBody body;
    TransferSpriteBody(stream, body, count);
    if (count == 1) {
        // A single picture stays up for good.
        sprite->AddFrame(SpriteFrame::FromRect(body.frames.front().rect, 1000.0f));
        return sprite;
    }
    sprite->SetMode(body.mode);
    for (const SpriteFrameRecord& record : body.frames)
        sprite->AddFrame(SpriteFrame::FromRect(record.rect, float(double(record.milliseconds) / 1000.0)));
    return sprite;
}

Rect RefSpriteImpl::FrameRect(uint32_t index) const {
    return index < frames_.size() ? frames_[index].ToRect() : Rect{};
}
