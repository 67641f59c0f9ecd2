#include "Graphics/GraphicsPayloads.h"

namespace {
void TransferRect(BinaryStream& stream, Rect& rect) {
    stream.Transfer(rect.x);
    stream.Transfer(rect.y);
    stream.Transfer(rect.width);
    stream.Transfer(rect.height);
}
} // namespace

void TransferImageHeader(BinaryStream& stream, ImageHeader& header) {
    stream.Transfer(header.width);
    stream.Transfer(header.height);
    stream.Transfer(header.format);
}

void TransferFontHeader(BinaryStream& stream, FontHeader& header) {
    if (stream.IsWriting())
        header.version = FontHeader::kVersion;
    stream.Transfer(header.version);
    stream.Transfer(header.height);
    stream.Transfer(header.spacing);
    stream.Transfer(header.imageId);
    stream.Transfer(header.count);
}

void TransferFontGlyph(BinaryStream& stream, FontGlyph& glyph) {
    stream.Transfer(glyph.character);
    TransferRect(stream, glyph.rect);
}

void TransferSpriteHeader(BinaryStream& stream, SpriteHeader& header) {
    if (stream.IsWriting())
        header.version = SpriteHeader::kVersion;
    stream.Transfer(header.version);
    stream.Transfer(header.imageId);
    stream.Transfer(header.count);
}

void TransferSpriteBody(BinaryStream& stream, SpriteBody& body, int32_t count) {
    if (stream.IsReading())
        body.frames.assign(count > 0 ? static_cast<size_t>(count) : 0, SpriteFrameRecord{});
    if (count == 1) {
        TransferRect(stream, body.frames.front().rect);
        return;
    }
    stream.Transfer(body.mode);
    for (SpriteFrameRecord& frame : body.frames) {
        TransferRect(stream, frame.rect);
        stream.Transfer(frame.milliseconds);
    }
}
