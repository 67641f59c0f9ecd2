// Blocks, selection frames, crates and the two kinds of TV static.
#include "Art.h"
#include "Paint.h"
#include "SheetBuilder.h"

#include <cmath>
#include <memory>

namespace assetc {

namespace {

struct PrimeLook {
    int value;
    uint32_t colour;
};

// One colour per prime, far enough apart to tell the blocks apart at a glance.
const PrimeLook kPrimes[] = {
    {2, 0xE63946},  {3, 0xF3722C},  {5, 0xE0A100},  {7, 0x2A9D4F},
    {11, 0x1F8FCF}, {13, 0x3A5BE0}, {17, 0x8A3FD1}, {19, 0xC2307A},
};

void DrawPrimeBlock(cairo_t* cr, const PrimeLook& p, bool hover) {
    uint32_t rim = hover ? Scale(p.colour, 1.2) : p.colour;
    // Rim: the prime's colour, lit from the top.
    RoundedRect(cr, 1.5, 1.5, 52, 52, 9);
    FillVertical(cr, 1.5, 53.5, Mix(rim, 0xFFFFFF, 0.25), Scale(rim, 0.65));
    SetColour(cr, Scale(p.colour, 0.4));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // White face.
    RoundedRect(cr, 6, 6, 43, 43, 6);
    FillVertical(cr, 6, 49, hover ? 0xFFFDF0 : 0xFFFFFF, hover ? 0xFFE8A3 : 0xDDE3EC);
    SetColour(cr, Scale(p.colour, 0.55), 1.0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Gloss across the upper half of the face.
    RoundedRect(cr, 8, 8, 39, 16, 5);
    SetColour(cr, 0xFFFFFF, 0.45);
    cairo_fill(cr);
    TextStyle style;
    style.size = p.value >= 10 ? 25 : 29;
    style.colour = Scale(p.colour, 0.62);
    style.letterSpacing = p.value >= 10 ? -1 : 0;
    DrawTextCentred(cr, style, std::to_string(p.value), 27.5, 28);
    if (hover) {
        RoundedRect(cr, 3.5, 3.5, 48, 48, 8);
        SetColour(cr, 0xFFFFFF, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void DrawProductBlock(cairo_t* cr, int width, bool hover) {
    double w = width - 3;
    RoundedRect(cr, 1.5, 1.5, w, 52, 9);
    FillVertical(cr, 1.5, 53.5, hover ? 0x7FE3FF : 0x5B6273, hover ? 0x1B6F9A : 0x20242D);
    SetColour(cr, 0x050608);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    RoundedRect(cr, 6, 6, w - 9, 43, 6);
    FillVertical(cr, 6, 49, 0x2B303B, 0x07080B);
    SetColour(cr, hover ? 0x9BEAFF : 0x000000, 1.0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    RoundedRect(cr, 8, 8, w - 13, 14, 5);
    SetColour(cr, 0xFFFFFF, 0.10);
    cairo_fill(cr);
}

void DrawSelectionFrame(cairo_t* cr, int width, int phase) {
    double t = phase / 3.0;
    RoundedRect(cr, 2, 2, width - 4, 51, 9);
    SetColour(cr, 0x1A1200);
    cairo_set_line_width(cr, 5 + t);
    cairo_stroke_preserve(cr);
    SetColour(cr, Mix(0xFFB000, 0xFFF4A0, t));
    cairo_set_line_width(cr, 2.5 + t);
    cairo_stroke(cr);
}

void DrawCrate(cairo_t* cr) {
    cairo_rectangle(cr, 1, 1, 53, 53);
    FillVertical(cr, 1, 54, 0xC98B4A, 0x8E5A2B);
    SetColour(cr, 0x3E2410);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Planks.
    SetColour(cr, 0x6B4020, 0.8);
    cairo_set_line_width(cr, 1);
    for (double y : {14.5, 27.5, 40.5}) {
        cairo_move_to(cr, 7, y);
        cairo_line_to(cr, 48, y);
    }
    cairo_stroke(cr);
    // Frame and brace.
    cairo_set_line_width(cr, 6);
    SetColour(cr, 0xA86A32);
    cairo_rectangle(cr, 5, 5, 45, 45);
    cairo_stroke(cr);
    cairo_move_to(cr, 8, 47);
    cairo_line_to(cr, 47, 8);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    SetColour(cr, 0x4A2A12);
    cairo_rectangle(cr, 2, 2, 51, 51);
    cairo_rectangle(cr, 8, 8, 39, 39);
    cairo_stroke(cr);
    // Nails.
    SetColour(cr, 0x2B1B0E);
    for (auto [x, y] : {std::pair{5.0, 5.0}, {50.0, 5.0}, {5.0, 50.0}, {50.0, 50.0}}) {
        cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Grey noise with a faint blue cast and darker scan lines, never the key colour.
uint32_t NoisePixel(Random& random, int y, double brightness) {
    int v = int(random.Next() % 200) + 40;
    v = int(v * brightness * (y % 2 ? 0.72 : 1.0));
    int b = std::min(255, v + 12);
    return uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(b);
}

} // namespace

Sheet DrawBlockSheet(const Options& o) {
    (void)o;
    SheetBuilder sheet;
    for (const PrimeLook& p : kPrimes) {
        sheet.Add("prime" + std::to_string(p.value), 55, 55,
                  [p](cairo_t* cr, int, int) { DrawPrimeBlock(cr, p, false); });
        sheet.Add("prime" + std::to_string(p.value) + "_hover", 55, 55,
                  [p](cairo_t* cr, int, int) { DrawPrimeBlock(cr, p, true); });
    }
    sheet.Add("product1", 55, 55, [](cairo_t* cr, int w, int) { DrawProductBlock(cr, w, false); });
    sheet.Add("product1_hover", 55, 55, [](cairo_t* cr, int w, int) { DrawProductBlock(cr, w, true); });
    sheet.Add("product2", 110, 55, [](cairo_t* cr, int w, int) { DrawProductBlock(cr, w, false); });
    sheet.Add("product2_hover", 110, 55, [](cairo_t* cr, int w, int) { DrawProductBlock(cr, w, true); });
    for (int k = 0; k < 4; ++k)
        sheet.Add(
            "select1", 55, 55, [k](cairo_t* cr, int w, int) { DrawSelectionFrame(cr, w, k); }, 90);
    for (int k = 0; k < 4; ++k)
        sheet.Add(
            "select2", 110, 55, [k](cairo_t* cr, int w, int) { DrawSelectionFrame(cr, w, k); }, 90);
    sheet.Add("crate", 55, 55, [](cairo_t* cr, int, int) { DrawCrate(cr); });
    return sheet.Build(512);
}

Sheet DrawEffectSheet(const Options& o) {
    std::string set = o.Get("set");
    SheetBuilder sheet;
    if (set == "borders") {
        // A ring of static five pixels wide; the block shows through the middle.
        for (int width : {55, 110}) {
            for (int frame = 0; frame < 6; ++frame) {
                auto random = std::make_shared<Random>(uint32_t(1000 + width * 10 + frame));
                sheet.AddPixels(
                    "static" + std::to_string(width / 55), width, 55,
                    [random, width](int x, int y) {
                        int dx = std::min(x, width - 1 - x), dy = std::min(y, 54 - y);
                        int edge = std::min(dx, dy);
                        if (edge >= 5 || dx + dy < 2)
                            return kColourKey; // open middle, clipped corners
                        return NoisePixel(*random, y, edge == 0 ? 0.8 : 1.0);
                    },
                    50);
            }
        }
    } else if (set == "tv") {
        for (int frame = 0; frame < 4; ++frame) {
            auto random = std::make_shared<Random>(uint32_t(77 + frame));
            sheet.AddPixels(
                "tvstatic", 200, 150, [random](int, int y) { return NoisePixel(*random, y, 1.0); }, 40);
        }
    } else {
        o.Fail("set is 'borders' or 'tv'");
    }
    return sheet.Build(1024);
}

void DrawAppIcon(cairo_t* cr, int size) {
    // The desktop icon is the game's own green 7 block, drawn at the icon's size.
    const double scale = size / 55.0;
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    DrawPrimeBlock(cr, kPrimes[3], false);
    cairo_restore(cr);
}

} // namespace assetc
