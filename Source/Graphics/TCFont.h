#pragma once
// Bitmap fonts: a glyph image and a map from UTF-16 unit to the glyph's rectangle in it.
#include "Core/BinaryStream.h"
#include "Core/Geometry.h"
#include "Graphics/TCImage.h"
#include "Resources/ResourceHandle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCFont : public Resource {
public:
    using Resource::Resource;
    uint32_t TypeCode() const override { return kResourceFont; }
    void DropReferences() override { SetImage(ImageHandle()); }

    virtual int32_t Height() const = 0;
    // Width of the widest line. A space counts the spacing too, although drawing adds none
    // after a space, so a measured line with spaces comes out wider than its drawing.
    virtual int32_t MeasureWidth(std::u16string_view text) const = 0;
    virtual int32_t Spacing() const = 0;
    // The text with line breaks so that each line fits the rectangle's width, as far as the
    // rectangle's height allows. Only the rectangle's width and height are used.
    virtual std::u16string WrapText(std::u16string_view text, const Rect& rect) const = 0;
    virtual int32_t TextHeight(std::u16string_view text) const = 0;
    virtual uint32_t ImageID() const = 0;
    virtual void SetImage(ImageHandle image) = 0;

    virtual TCImage* Image() const = 0;
    // The glyph's rectangle in the glyph image, or null for a character the font lacks.
    virtual const Rect* FindGlyph(char16_t character) const = 0;
    // What is drawn for the character: its glyph, or for a character the font lacks a visible
    // mark (the replacement character, else '?'), so that no character of a text, a hostile
    // name's included, goes unseen. Null only for a font that has neither.
    const Rect* GlyphToDraw(char16_t character) const;

    // Layout constants (h is the font height). Worked out in 64 bits and clamped, so that a
    // damaged font's huge numbers cannot overflow.
    int32_t SpaceWidth() const { return ClampToInt32(int64_t(Height()) * 3 / 4); }
    int32_t LineAdvance() const { return ClampToInt32(int64_t(Height()) + Height() / 2); }

    static int32_t ClampToInt32(int64_t value) {
        return int32_t(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    }
    // a + b, held at the ends of the 32-bit range.
    static int32_t AddClamped(int32_t a, int64_t b) { return ClampToInt32(int64_t(a) + b); }
};

class TCFontImpl final : public TCFont {
public:
    TCFontImpl(uint32_t id, int32_t height, int32_t spacing, uint32_t imageId)
        : TCFont(id), height_(height), spacing_(spacing), imageId_(imageId) {}

    int32_t Height() const override { return height_; }
    int32_t MeasureWidth(std::u16string_view text) const override;
    int32_t Spacing() const override { return spacing_; }
    std::u16string WrapText(std::u16string_view text, const Rect& rect) const override;
    int32_t TextHeight(std::u16string_view text) const override;
    uint32_t ImageID() const override { return imageId_; }
    void SetImage(ImageHandle image) override { image_ = std::move(image); }
    TCImage* Image() const override { return image_.Get(); }
    const Rect* FindGlyph(char16_t character) const override;

    // The first rectangle given for a character stays.
    void AddGlyph(char16_t character, const Rect& rect) { glyphs_.emplace(character, rect); }
    size_t GlyphCount() const { return glyphs_.size(); }

private:
    std::map<char16_t, Rect> glyphs_;
    int32_t height_;
    int32_t spacing_;
    ImageHandle image_;
    uint32_t imageId_;
};

// Parses a font payload; null (logged where the data is recognisably a font) when it is unusable.
std::unique_ptr<TCFontImpl> ParseFont(uint32_t id, MemoryInBuffer& data);

// A text layout computed once and blitted as often as needed.
class CachedFontDraw {
public:
    struct Entry {
        Point dest;
        Rect source;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    CachedFontDraw() = default;
    virtual ~CachedFontDraw() = default;

    // The first entry's destination, or (0, 0) when there is none.
    virtual Point Origin() const { return entries_.empty() ? Point{} : entries_.front().dest; }
    virtual ImageSize Size() const { return size_; }
    virtual void Move(int32_t dx, int32_t dy);
    virtual void Clear();

    const std::vector<Entry>& Entries() const { return entries_; }
    TCFont* Font() const { return font_.Get(); }

    void SetFont(FontHandle font) { font_ = std::move(font); }
    void AddEntry(const Entry& entry) { entries_.push_back(entry); }
    void SetSize(ImageSize size) { size_ = size; }

private:
    std::vector<Entry> entries_;
    FontHandle font_;
    ImageSize size_;
};

// The glyph walks of text drawing. `emit` receives every glyph blit (destination, source).
using GlyphSink = std::function<void(Point dest, const Rect& source)>;
// Unclipped: spaces, line feeds back to the point's x, glyphs at their full size.
void WalkText(const TCFont& font, std::u16string_view text, Point point, const GlyphSink& emit);
// Clipped to `clip`; returns the extent used (see LayoutText).
ImageSize WalkTextClipped(const TCFont& font, std::u16string_view text, Point point, const Rect& clip,
                          const GlyphSink& emit);
