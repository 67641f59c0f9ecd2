#include "Graphics/TCFont.h"

#include "Graphics/GraphicsMgr.h"
#include "Graphics/GraphicsPayloads.h"
#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

using testsupport::LogCapture;
using testsupport::NullGraphics;
using testsupport::PutU32;

namespace {

// Height 20, spacing 2; A B C D are 10 wide, W is 30 wide, all on one row of the glyph image.
std::unique_ptr<TCFontImpl> TestFont() {
    auto font = std::make_unique<TCFontImpl>(300, 20, 2, 100);
    font->AddGlyph(u'A', {0, 0, 10, 20});
    font->AddGlyph(u'B', {10, 0, 10, 20});
    font->AddGlyph(u'C', {20, 0, 10, 20});
    font->AddGlyph(u'D', {30, 0, 10, 20});
    font->AddGlyph(u'W', {40, 0, 30, 20});
    return font;
}

struct Blit {
    Point dest;
    Rect source;
    friend bool operator==(const Blit&, const Blit&) = default;
};

std::vector<Blit> Clipped(const TCFont& font, std::u16string_view text, Point point, const Rect& clip) {
    std::vector<Blit> blits;
    WalkTextClipped(font, text, point, clip, [&](Point d, const Rect& s) { blits.push_back({d, s}); });
    return blits;
}

TEST(Font, MeasuresSpacesWithSpacingButDrawsThemWithout) {
    auto font = TestFont();
    EXPECT_EQ(font->MeasureWidth(u"AB CD"), 10 + 2 + 10 + 2 + 15 + 2 + 10 + 2 + 10 + 2);
    std::vector<Blit> blits;
    WalkText(*font, u"AB CD", {0, 0}, [&](Point d, const Rect& s) { blits.push_back({d, s}); });
    ASSERT_EQ(blits.size(), 4u);
    EXPECT_EQ(blits.back().dest.x + blits.back().source.width, 61);
}

TEST(Font, MeasureAndHeightTable) {
    auto font = TestFont();
    struct Case {
        std::u16string text;
        int32_t width, height;
    };
    const Case cases[] = {
        {u"", 0, 0},      {u"A\n", 12, 20}, {u"A\nB", 12, 50}, {u"AB\nA\n\nA", 24, 20 + 3 * 30},
        {u"A?B", 24, 20}, // characters without a glyph add nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font->MeasureWidth(c.text), c.width) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(font->TextHeight(c.text), c.height) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(Font, ACharacterTheFontLacksShowsAMark) {
    // With the replacement character baked in, it stands for every character without a glyph;
    // a font without it falls back on '?'.
    const Rect mark{70, 0, 12, 20};
    const Rect question{82, 0, 8, 20};
    struct Case {
        const char* what;
        bool hasMark;
        Rect shown;
    };
    const Case cases[] = {{"replacement character", true, mark}, {"question mark", false, question}};
    for (const Case& c : cases) {
        auto font = TestFont();
        if (c.hasMark)
            font->AddGlyph(kReplacementCharacter, mark);
        font->AddGlyph(u'?', question);
        std::vector<Blit> blits;
        WalkText(*font, u"A\u3164\u00ebB", {0, 0}, [&](Point d, const Rect& s) { blits.push_back({d, s}); });
        ASSERT_EQ(blits.size(), 4u) << c.what;
        EXPECT_EQ(blits[1].source, c.shown) << c.what;
        EXPECT_EQ(blits[2].source, c.shown) << c.what;
        EXPECT_EQ(font->MeasureWidth(u"\u3164"), c.shown.width + 2) << c.what;
        const std::vector<Blit> clipped = Clipped(*font, u"\u3164", {0, 0}, {0, 0, 100, 40});
        ASSERT_EQ(clipped.size(), 1u) << c.what;
        EXPECT_EQ(clipped[0].source, c.shown) << c.what;
    }
}

TEST(Font, WrapTextTable) {
    auto font = TestFont();
    struct Case {
        std::u16string text;
        Rect rect;
        std::u16string wrapped;
    };
    const Case cases[] = {
        {u"AB CD", {0, 0, 30, 200}, u"AB\nCD"},        // each word fits alone, not both
        {u"AB CD", {0, 0, 100, 200}, u"AB CD"},        // both fit
        {u"\n\nAB", {0, 0, 100, 200}, u"\nAB"},        // consecutive line feeds come out as one
        {u"AB\n  \n CD", {0, 0, 100, 200}, u"AB\nCD"}, // a separator run is one break
        {u"WWW A", {0, 0, 50, 200}, u"\nWWW\nA"},      // too wide as the first word
        {u"A B C D", {0, 0, 12, 50}, u"A\nB"},         // stops once the height is used up
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font->WrapText(c.text, c.rect), c.wrapped) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(Font, ClippedDrawingStopsAtTheBottomAndCutsAtTheRight) {
    auto font = TestFont();
    // Lines start at y = 0, 30, 60; the clip ends at y = 60, so the third line is not started.
    auto blits = Clipped(*font, u"A\nB\nC", {0, 0}, {0, 0, 100, 60});
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[1], (Blit{{0, 30}, {10, 0, 10, 20}}));

    // The second line is cut to the 5 rows above the bottom edge.
    blits = Clipped(*font, u"A\nB", {0, 0}, {0, 0, 100, 35});
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[1], (Blit{{0, 30}, {10, 0, 10, 5}}));

    // A glyph crossing the right edge is cut; the rest of its line is skipped.
    blits = Clipped(*font, u"ABCD\nD", {0, 0}, {0, 0, 28, 100});
    ASSERT_EQ(blits.size(), 4u);
    EXPECT_EQ(blits[2], (Blit{{24, 0}, {20, 0, 4, 20}}));
    EXPECT_EQ(blits[3], (Blit{{0, 30}, {30, 0, 10, 20}}));

    // Rows above the top edge are not drawn.
    blits = Clipped(*font, u"A", {0, -5}, {0, 0, 100, 100});
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0], (Blit{{0, 0}, {0, 5, 10, 15}}));

    // Nothing for an empty clip or one whose bottom lies above the point.
    EXPECT_TRUE(Clipped(*font, u"A", {0, 50}, {0, 0, 100, 40}).empty());
    EXPECT_TRUE(Clipped(*font, u"A", {0, 0}, {0, 0, 0, 40}).empty());
}

TEST(Font, CachedLayoutDrawsWhatDirectDrawingDraws) {
    NullGraphics gfx;
    GraphicsMgr& mgr = GraphicsMgr::Get();
    std::vector<uint32_t> colours(70 * 20);
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = (i % 3 == 0) ? 0xFF00FF : uint32_t(0x010101 * (i % 200));
    auto image = gfx.MakeImage(70, 20, colours);
    auto font = TestFont();
    font->SetImage(ImageHandle(image.get()));
    const Rect box{100, 100, 45, 45};

    mgr.FillRect({0, 0, 1024, 768}, 0);
    ASSERT_TRUE(mgr.DrawTextInRect(font.get(), u"AB CD\nW", box));
    std::vector<uint32_t> direct;
    for (int y = 95; y < 150; ++y)
        for (int x = 95; x < 150; ++x)
            direct.push_back(gfx.ScreenPixel(x, y));

    auto layout = mgr.LayoutText(font.get(), u"AB CD\nW", box);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(font->RefCount(), 1);
    EXPECT_EQ(layout->Origin(), (Point{100, 100}));
    // C is cut at the right edge (145); the line of W is cut at the bottom edge.
    EXPECT_EQ(layout->Size(), (ImageSize{45, 45}));
    mgr.FillRect({0, 0, 1024, 768}, 0);
    ASSERT_TRUE(mgr.DrawCachedText(layout.get()));
    std::vector<uint32_t> cached;
    for (int y = 95; y < 150; ++y)
        for (int x = 95; x < 150; ++x)
            cached.push_back(gfx.ScreenPixel(x, y));
    EXPECT_EQ(cached, direct);

    layout->Move(5, -3);
    EXPECT_EQ(layout->Origin(), (Point{105, 97}));
    layout->Clear();
    EXPECT_EQ(font->RefCount(), 0);
    EXPECT_TRUE(layout->Entries().empty());
    font->DropReferences();
    EXPECT_EQ(image->RefCount(), 0);
}

std::vector<uint8_t> FontPayload(int32_t version, int32_t count, int32_t records) {
    std::vector<uint8_t> out;
    for (int32_t v : {version, 20, 2, 100, count})
        PutU32(out, uint32_t(v));
    for (int32_t i = 0; i < records; ++i) {
        out.push_back(uint8_t(u'A' + (i % 2))); // A, B, A: the second A must not replace the first
        out.push_back(0);
        for (int32_t v : {i * 10, 0, 10, 20})
            PutU32(out, uint32_t(v));
    }
    return out;
}

TEST(Font, PayloadParsing) {
    LogCapture log;
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool parsed;
        const char16_t* line;
    };
    const Case cases[] = {
        {"valid", FontPayload(1, 3, 3), true, nullptr},
        {"short header", std::vector<uint8_t>(19, 1), false, nullptr},
        {"version 2", FontPayload(2, 3, 3), false, u"Unknown font file version."},
        {"truncated glyphs", FontPayload(1, 4, 3), false,
         u"Font data is not large enough to hold the number characters specified by the font."},
        {"negative count", FontPayload(1, -1, 0), false,
         u"Font data is not large enough to hold the number characters specified by the font."},
    };
    for (const Case& c : cases) {
        log.Clear();
        std::vector<uint8_t> data = c.data;
        MemoryInBuffer in(data.data(), data.size());
        auto font = ParseFont(7, in);
        EXPECT_EQ(font != nullptr, c.parsed) << c.name;
        if (c.line) {
            ASSERT_EQ(log.Lines().size(), 1u) << c.name;
            EXPECT_EQ(log.Lines()[0], c.line) << c.name;
        } else {
            EXPECT_TRUE(log.Lines().empty()) << c.name;
        }
    }
    std::vector<uint8_t> data = FontPayload(1, 3, 3);
    MemoryInBuffer in(data.data(), data.size());
    auto font = ParseFont(7, in);
    EXPECT_EQ(font->ID(), 7u);
    EXPECT_EQ(font->Height(), 20);
    EXPECT_EQ(font->Spacing(), 2);
    EXPECT_EQ(font->ImageID(), 100u);
    EXPECT_EQ(font->GlyphCount(), 2u);
    EXPECT_EQ(*font->FindGlyph(u'A'), (Rect{0, 0, 10, 20}));
}

} // namespace
