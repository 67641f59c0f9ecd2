#include "Graphics/TCFont.h"

#include "Core/Logger.h"
#include "Graphics/GraphicsPayloads.h"

#include <algorithm>

namespace {
bool IsSeparator(char16_t c) {
    return c == u' ' || c == u'\n';
}
} // namespace

std::unique_ptr<TCFontImpl> ParseFont(uint32_t id, MemoryInBuffer& data) {
    if (data.Remaining() < FontHeader::kSize)
        return nullptr;
    BinaryStream stream(data);
    FontHeader header;
    TransferFontHeader(stream, header);
    if (header.version != FontHeader::kVersion) {
        Logger::Get().LogPlain(kLogNote, u"Unknown font file version.");
        return nullptr;
    }
    const uint64_t glyphBytes = uint64_t(uint32_t(header.count)) * FontGlyph::kSize;
    if (header.count < 0 || data.Remaining() < glyphBytes) {
        Logger::Get().LogPlain(
            kLogNote, u"Font data is not large enough to hold the number characters specified by the font.");
        return nullptr;
    }
    auto font = std::make_unique<TCFontImpl>(id, header.height, header.spacing, header.imageId);
    for (int32_t i = 0; i < header.count; ++i) {
        FontGlyph glyph;
        TransferFontGlyph(stream, glyph);
        font->AddGlyph(glyph.character, glyph.rect);
    }
    return font;
}

const Rect* TCFont::GlyphToDraw(char16_t character) const {
    if (const Rect* glyph = FindGlyph(character))
        return glyph;
    if (const Rect* mark = FindGlyph(kReplacementCharacter))
        return mark;
    return FindGlyph(u'?');
}

const Rect* TCFontImpl::FindGlyph(char16_t character) const {
    auto it = glyphs_.find(character);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int32_t TCFontImpl::MeasureWidth(std::u16string_view text) const {
    int32_t widest = 0;
    int32_t line = 0;
    for (char16_t c : text) {
        if (c == u'\n') {
            widest = std::max(widest, line);
            line = 0;
        } else if (c == u' ') {
            line = AddClamped(line, int64_t(SpaceWidth()) + spacing_);
        } else if (const Rect* glyph = GlyphToDraw(c)) {
            line = AddClamped(line, int64_t(glyph->width) + spacing_);
        }
    }
    return std::max(widest, line);
}

int32_t TCFontImpl::TextHeight(std::u16string_view text) const {
    if (text.empty())
        return 0;
    int32_t height = height_;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'\n')
            height = AddClamped(height, LineAdvance());
    }
    return height;
}

std::u16string TCFontImpl::WrapText(std::u16string_view text, const Rect& rect) const {
    std::u16string out;
    int32_t lineWidth = 0;
    int32_t usedHeight = height_;
    size_t position = 0;
    for (;;) {
        size_t wordEnd = position;
        while (wordEnd < text.size() && !IsSeparator(text[wordEnd]))
            ++wordEnd;
        size_t next = wordEnd;
        while (next < text.size() && IsSeparator(text[next]))
            ++next;
        const std::u16string_view word = text.substr(position, wordEnd - position);
        const bool breakAfter = wordEnd < text.size() && text[wordEnd] == u'\n';

        const int32_t wordWidth = MeasureWidth(word);
        const bool needsSpace = !out.empty() && lineWidth != 0;
        const int64_t candidate = int64_t(lineWidth) + wordWidth + (needsSpace ? SpaceWidth() : 0);
        if (candidate > rect.width) {
            out += u'\n';
            out += word;
            lineWidth = wordWidth;
            usedHeight = AddClamped(usedHeight, LineAdvance());
            if (usedHeight >= rect.height)
                break;
        } else {
            if (needsSpace) {
                out += u' ';
                lineWidth = AddClamped(lineWidth, SpaceWidth());
            }
            out += word;
            lineWidth = AddClamped(lineWidth, wordWidth);
        }
        if (breakAfter) {
            out += u'\n';
            lineWidth = 0;
        }
        if (next >= text.size())
            break;
        position = next;
    }
    return out;
}

void CachedFontDraw::Move(int32_t dx, int32_t dy) {
    for (Entry& entry : entries_) {
        entry.dest.x += dx;
        entry.dest.y += dy;
    }
}

void CachedFontDraw::Clear() {
    entries_.clear();
    font_.Reset();
}

void WalkText(const TCFont& font, std::u16string_view text, Point point, const GlyphSink& emit) {
    int32_t x = point.x;
    int32_t y = point.y;
    for (char16_t c : text) {
        if (c == u' ') {
            x = TCFont::AddClamped(x, font.SpaceWidth());
        } else if (c == u'\n') {
            y = TCFont::AddClamped(y, font.LineAdvance());
            x = point.x;
        } else if (const Rect* glyph = font.GlyphToDraw(c)) {
            emit({x, y}, *glyph);
            x = TCFont::AddClamped(x, int64_t(glyph->width) + font.Spacing());
        }
    }
}

ImageSize WalkTextClipped(const TCFont& font, std::u16string_view text, Point point, const Rect& clip,
                          const GlyphSink& emit) {
    const int32_t bottom = TCFont::AddClamped(clip.y, clip.height);
    const int32_t right = TCFont::AddClamped(clip.x, clip.width);
    if (clip.IsEmpty() || bottom < point.y)
        return {};
    const int32_t height = font.Height();
    int32_t x = point.x;
    int32_t y = point.y;
    int32_t lineTop = y;
    int32_t widest = clip.x;
    bool skipping = false;
    for (char16_t c : text) {
        if (skipping) {
            if (c != u'\n')
                continue;
            skipping = false;
        }
        if (c == u' ') {
            x = TCFont::AddClamped(x, font.SpaceWidth());
            continue;
        }
        if (c == u'\n') {
            y = TCFont::AddClamped(y, font.LineAdvance());
            x = clip.x;
            if (y >= bottom)
                break;
            lineTop = y;
            continue;
        }
        const Rect* glyph = font.GlyphToDraw(c);
        if (!glyph)
            continue;
        int64_t sourceY = glyph->y, sourceHeight = height, top = y;
        if (top < clip.y) {
            const int64_t cut = clip.y - top;
            sourceY += cut;
            sourceHeight -= cut;
            top = clip.y;
        }
        sourceHeight = std::min<int64_t>(sourceHeight, bottom - top);
        const int64_t sourceWidth = std::min<int64_t>(glyph->width, int64_t(right) - x);
        const int32_t drawn = TCFont::ClampToInt32(std::max<int64_t>(sourceWidth, 0));
        if (sourceWidth > 0 && sourceHeight > 0) {
            const Rect source{glyph->x, TCFont::ClampToInt32(sourceY), int32_t(sourceWidth),
                              int32_t(sourceHeight)};
            emit({x, int32_t(top)}, source);
            widest = std::max(widest, TCFont::AddClamped(x, source.width));
        }
        x = TCFont::AddClamped(x, int64_t(drawn) + font.Spacing());
        if (x > right)
            skipping = true;
    }
    const int32_t lineBottom = std::min(TCFont::AddClamped(lineTop, height), bottom);
    return {TCFont::AddClamped(widest, -int64_t(clip.x)),
            std::max(TCFont::AddClamped(lineBottom, -int64_t(clip.y)), 0)};
}
