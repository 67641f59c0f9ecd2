// Full-screen pictures: the television set around every menu, the menu and title backdrops
// and the two in-game backgrounds.
#include "Art.h"
#include "Paint.h"
#include "SheetBuilder.h"

#include <cmath>

namespace assetc {

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;

Sheet WholePicture(Raster raster) {
    Sheet sheet;
    sheet.cells["picture"].push_back({0, 0, raster.width, raster.height, 100});
    sheet.image = std::move(raster);
    return sheet;
}

void ScanLines(cairo_t* cr, double alpha) {
    for (int y = 0; y < kScreenH; y += 3)
        cairo_rectangle(cr, 0, y, kScreenW, 1);
    SetColour(cr, 0x000000, alpha);
    cairo_fill(cr);
}

void Vignette(cairo_t* cr, double strength) {
    cairo_pattern_t* p =
        cairo_pattern_create_radial(kScreenW / 2.0, kScreenH / 2.0, 250, kScreenW / 2.0, kScreenH / 2.0, 700);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_rectangle(cr, 0, 0, kScreenW, kScreenH);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Soft numbers drifting in the dark: the primes and a few of their products.
void FloatingNumbers(cairo_t* cr, uint32_t seed, uint32_t colour, double alpha) {
    Random random(seed);
    const char* numbers[] = {"2",  "3",  "5",  "7",  "11", "13", "17", "19", "6",
                             "10", "15", "21", "30", "35", "42", "77", "×"};
    for (int i = 0; i < 46; ++i) {
        TextStyle style;
        style.face = random.Unit() < 0.5 ? "DejaVuSans-Bold.ttf" : "DejaVuSerif-Bold.ttf";
        style.size = random.Range(22, 96);
        style.colour = colour;
        cairo_save(cr);
        double x = random.Range(0, kScreenW), y = random.Range(0, kScreenH);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, random.Range(-0.35, 0.35));
        cairo_push_group(cr);
        DrawTextCentred(cr, style, numbers[random.Next() % 17], 0, 0);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha * random.Range(0.35, 1.0));
        cairo_restore(cr);
    }
}

void Backdrop(cairo_t* cr, uint32_t centre, uint32_t edge, uint32_t seed) {
    cairo_pattern_t* p =
        cairo_pattern_create_radial(kScreenW / 2.0, kScreenH * 0.42, 40, kScreenW / 2.0, kScreenH / 2.0, 720);
    cairo_pattern_add_color_stop_rgb(p, 0, ((centre >> 16) & 255) / 255.0, ((centre >> 8) & 255) / 255.0,
                                     (centre & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, ((edge >> 16) & 255) / 255.0, ((edge >> 8) & 255) / 255.0,
                                     (edge & 255) / 255.0);
    cairo_rectangle(cr, 0, 0, kScreenW, kScreenH);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Light rays fanning from above the centre.
    Random random(seed);
    for (int i = 0; i < 9; ++i) {
        double a = -M_PI / 2 + random.Range(-1.2, 1.2), spread = random.Range(0.04, 0.1);
        cairo_move_to(cr, kScreenW / 2.0, -80);
        cairo_line_to(cr, kScreenW / 2.0 + 1400 * std::cos(a - spread + M_PI),
                      -80 - 1400 * std::sin(a - spread + M_PI));
        cairo_line_to(cr, kScreenW / 2.0 + 1400 * std::cos(a + spread + M_PI),
                      -80 - 1400 * std::sin(a + spread + M_PI));
        cairo_close_path(cr);
        SetColour(cr, 0xFFFFFF, 0.025);
        cairo_fill(cr);
    }
}

void Logo(cairo_t* cr) {
    TextStyle big;
    big.face = "DejaVuSerif-Bold.ttf";
    big.size = 112;
    big.colour = 0xFFD166;
    big.outline = 0x2A1200;
    big.outlineWidth = 5;
    big.shadow = 7;
    big.letterSpacing = 2;
    double width = TextWidth(cr, big, "Kelvado");
    double x = (kScreenW - width) / 2, baseline = 205;
    DrawTextAt(cr, big, "Kelvado", x, baseline);
    // A warm gradient over the letters' face.
    cairo_save(cr);
    cairo_push_group(cr);
    TextStyle face = big;
    face.outlineWidth = 0;
    face.shadow = 0;
    face.colour = 0xFFFFFF;
    DrawTextAt(cr, face, "Kelvado", x, baseline);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, baseline - 85, 0, baseline + 10);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.96, 0.74);
    cairo_pattern_add_color_stop_rgb(gold, 0.5, 1.0, 0.78, 0.25);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.85, 0.42, 0.05);
    cairo_set_source(cr, gold);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(gold);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);

    TextStyle sub;
    sub.face = "DejaVuSans-Bold.ttf";
    sub.size = 34;
    sub.colour = 0xBFF4FF;
    sub.outline = 0x031C26;
    sub.outlineWidth = 3;
    sub.letterSpacing = 14;
    DrawTextCentred(cr, sub, "NUMBERLAND", kScreenW / 2.0 + 7, 252);
    // Underline bar with the eight primes.
    double barY = 285;
    RoundedRect(cr, 262, barY, 500, 30, 15);
    SetColour(cr, 0x031C26, 0.75);
    cairo_fill_preserve(cr);
    SetColour(cr, 0x8FDDEB, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    TextStyle primes;
    primes.size = 17;
    primes.colour = 0xFFE8A3;
    const char* list[] = {"2", "3", "5", "7", "11", "13", "17", "19"};
    for (int i = 0; i < 8; ++i)
        DrawTextCentred(cr, primes, list[i], 262 + 500.0 * (i + 0.5) / 8, barY + 15);
}

// A rounded panel of darker glass with a thin bright edge.
void Panel(cairo_t* cr, double x, double y, double w, double h, uint32_t edge, double alpha = 0.55) {
    RoundedRect(cr, x, y, w, h, 12);
    SetColour(cr, 0x000000, alpha);
    cairo_fill_preserve(cr);
    SetColour(cr, edge, 0.85);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, x + 4, y + 4, w - 8, h * 0.35, 9);
    SetColour(cr, 0xFFFFFF, 0.04);
    cairo_fill(cr);
}

// The well the blocks rise in: a dark screen with a faint grid of block cells, in its frame.
void Well(cairo_t* cr, int x, bool warm, uint32_t accent) {
    using P = GamePanels;
    const int y = P::kFieldY, w = P::kFieldW, h = P::kFieldH;
    RoundedRect(cr, x - 12, y - 12, w + 24, h + 24, 14);
    FillVertical(cr, y - 12, y + h + 12, 0x4A505C, 0x1B1E24);
    SetColour(cr, 0x000000);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, x, y, w, h);
    FillVertical(cr, y, y + h, warm ? 0x2C1530 : 0x0E2433, warm ? 0x170A1B : 0x07121C);
    cairo_new_path(cr);
    for (int c = 1; c < 5; ++c)
        cairo_rectangle(cr, x + 55 * c, y, 1, h);
    for (int r = 1; r < 12; ++r)
        cairo_rectangle(cr, x, y + 55 * r, w, 1);
    SetColour(cr, accent, 0.10);
    cairo_fill(cr);
    cairo_rectangle(cr, x - 1, y - 1, w + 2, h + 2);
    SetColour(cr, accent, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

} // namespace

Sheet DrawTvFrame(const Options& o) {
    (void)o;
    return WholePicture(DrawPicture(kScreenW, kScreenH, [](cairo_t* cr, int w, int h) {
        // The cabinet, with the screen cut out of it.
        cairo_rectangle(cr, 0, 0, w, h);
        RoundedRect(cr, 30, 26, w - 60, h - 88, 46);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        FillVertical(cr, 0, h, 0x3B3F47, 0x16181C);
        cairo_new_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // Bevel of the screen opening.
        RoundedRect(cr, 26, 22, w - 52, h - 80, 50);
        SetColour(cr, 0x08090B);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        RoundedRect(cr, 21, 17, w - 42, h - 70, 54);
        SetColour(cr, 0x5C626D);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Outer edge of the set.
        RoundedRect(cr, 1, 1, w - 2, h - 2, 18);
        SetColour(cr, 0x0B0C0E);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Name plate.
        RoundedRect(cr, 60, h - 50, 170, 34, 8);
        FillVertical(cr, h - 50, h - 16, 0xD9DEE5, 0x8F98A3);
        SetColour(cr, 0x2A2E35);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        TextStyle plate;
        plate.face = "DejaVuSerif-Bold.ttf";
        plate.size = 20;
        plate.colour = 0x23272E;
        plate.letterSpacing = 3;
        DrawTextCentred(cr, plate, "KELVADO", 145, h - 33);
        // Speaker grille.
        for (int i = 0; i < 18; ++i) {
            RoundedRect(cr, 330 + i * 22, h - 46, 12, 26, 5);
        }
        SetColour(cr, 0x0A0B0D);
        cairo_fill(cr);
        // Power light and two knobs.
        cairo_arc(cr, w - 230, h - 33, 6, 0, 2 * M_PI);
        SetColour(cr, 0x3DFF6E);
        cairo_fill_preserve(cr);
        SetColour(cr, 0x0A3317);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (int k = 0; k < 2; ++k) {
            double cx = w - 160 + k * 70, cy = h - 33;
            cairo_arc(cr, cx, cy, 20, 0, 2 * M_PI);
            cairo_pattern_t* p = cairo_pattern_create_radial(cx - 6, cy - 6, 2, cx, cy, 20);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.77, 0.80);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.18, 0.19, 0.22);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            SetColour(cr, 0x050607);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + 14 * std::cos(-0.9 + k * 1.7), cy + 14 * std::sin(-0.9 + k * 1.7));
            SetColour(cr, 0xF2F2F2);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }));
}

Sheet DrawMenuBackground(const Options& o) {
    bool title = o.Get("variant", "menu") == "title";
    return WholePicture(DrawPicture(kScreenW, kScreenH, [title](cairo_t* cr, int, int) {
        Backdrop(cr, 0x1D5A78, 0x050D1A, title ? 5 : 9);
        FloatingNumbers(cr, title ? 21 : 42, 0x9FE7FF, 0.10);
        if (title)
            Logo(cr);
        ScanLines(cr, 0.10);
        Vignette(cr, 0.65);
    }));
}

Sheet DrawGameBackground(const Options& o) {
    std::string variant = o.Get("variant");
    if (variant != "cool" && variant != "warm")
        o.Fail("variant is 'cool' or 'warm'");
    bool warm = variant == "warm";
    uint32_t centre = warm ? 0x5A2A5E : 0x16506A, edge = warm ? 0x13061A : 0x040B16;
    uint32_t accent = warm ? 0xFFB347 : 0x8FDDEB;
    return WholePicture(DrawPicture(kScreenW, kScreenH, [=](cairo_t* cr, int, int) {
        using P = GamePanels;
        Backdrop(cr, centre, edge, warm ? 3 : 4);
        FloatingNumbers(cr, warm ? 8 : 13, warm ? 0xFFD3A0 : 0x9FE7FF, 0.07);
        ScanLines(cr, 0.08);
        Vignette(cr, 0.5);
        Well(cr, P::kFieldX, warm, accent);
        // Right-hand read-outs: score, level, count, time, running product; below them the sum
        // block of Zivizaze Daraze.
        for (int i = 0; i < 5; ++i)
            Panel(cr, P::kRightX, 60 + i * 100, P::kRightW, 84, accent);
        Panel(cr, P::kRightX, 560, P::kRightW, 170, accent, 0.35);
        // Left-hand side: the combo block's slot, the combo badge and the tutorial notes.
        Panel(cr, 184, 30, 186, 150, accent);
        cairo_rectangle(cr, 223, 60, 112, 57);
        SetColour(cr, 0x000000, 0.6);
        cairo_fill_preserve(cr);
        SetColour(cr, accent, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        Panel(cr, P::kLeftX, 200, P::kLeftW, 190, accent, 0.35);
        Panel(cr, P::kLeftX, 410, P::kLeftW, 320, accent, 0.45);
    }));
}

Sheet DrawVersusBackground(const Options& o) {
    (void)o;
    const uint32_t accent = 0x8FDDEB;
    return WholePicture(DrawPicture(kScreenW, kScreenH, [=](cairo_t* cr, int, int) {
        using V = VersusPanels;
        Backdrop(cr, 0x16506A, 0x040B16, 4);
        FloatingNumbers(cr, 13, 0x9FE7FF, 0.07);
        ScanLines(cr, 0.08);
        Vignette(cr, 0.5);
        for (int fieldX : {V::kLeftFieldX, V::kRightFieldX}) {
            Well(cr, fieldX, false, accent);
            const int x = fieldX - V::kColumnOffset;
            // The combo block's slot, the combo count under it.
            Panel(cr, x, 49, V::kColumnW, 136, accent);
            cairo_rectangle(cr, fieldX - 166, 60, 112, 57);
            SetColour(cr, 0x000000, 0.6);
            cairo_fill_preserve(cr);
            SetColour(cr, accent, 0.5);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // Name, score, level; the attacks; the warning of a coming row; the keys.
            for (int i = 0; i < 3; ++i)
                Panel(cr, x, 205 + i * 58, V::kColumnW, 44, accent);
            Panel(cr, x, 379, V::kColumnW, 70, accent);
            Panel(cr, x, 463, V::kColumnW, 70, accent, 0.35);
            Panel(cr, x, 547, V::kColumnW, 186, accent, 0.45);
        }
    }));
}

} // namespace assetc
