// Buttons, arrows, check boxes, list selectors, the combo badge and the message box.
#include "Art.h"
#include "Paint.h"
#include "SheetBuilder.h"

#include <cmath>

namespace assetc {

namespace {

enum class State { Normal, Hover, Pressed };

// Every push button of the game: a rounded bar with a bright rim, lit from above. Hover
// warms it, pressed sinks it.
void DrawButton(cairo_t* cr, int w, int h, State s, double radius) {
    uint32_t top = 0x2C7A94, bottom = 0x123746, rim = 0x8FDDEB;
    if (s == State::Hover) {
        top = 0x3AA5C2;
        bottom = 0x1B5A6E;
        rim = 0xFFD166;
    }
    if (s == State::Pressed) {
        top = 0x0E2A36;
        bottom = 0x1E5567;
        rim = 0xFFB000;
    }
    RoundedRect(cr, 1, 1, w - 2, h - 2, radius);
    SetColour(cr, 0x04141B);
    cairo_fill(cr);
    RoundedRect(cr, 2.5, 2.5, w - 5, h - 5, radius - 1.5);
    FillVertical(cr, 2.5, h - 2.5, top, bottom);
    SetColour(cr, rim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (s != State::Pressed) {
        RoundedRect(cr, 6, 5, w - 12, (h - 10) * 0.42, radius - 3);
        SetColour(cr, 0xFFFFFF, 0.16);
        cairo_fill(cr);
    }
}

void DrawArrow(cairo_t* cr, int w, int h, State s, double angle) {
    DrawButton(cr, w, h, s, w / 2.0);
    cairo_save(cr);
    cairo_translate(cr, w / 2.0 + (s == State::Pressed ? 1 : 0), h / 2.0 + (s == State::Pressed ? 1 : 0));
    cairo_rotate(cr, angle);
    double r = w * 0.22;
    cairo_move_to(cr, r, 0);
    cairo_line_to(cr, -r * 0.7, -r);
    cairo_line_to(cr, -r * 0.7, r);
    cairo_close_path(cr);
    SetColour(cr, s == State::Normal ? 0xE8F7FA : 0xFFF1C2);
    cairo_fill_preserve(cr);
    SetColour(cr, 0x08212B);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawCheckBox(cairo_t* cr, int w, int h, bool hover) {
    RoundedRect(cr, 1, 1, w - 2, h - 2, 6);
    SetColour(cr, 0x04141B);
    cairo_fill(cr);
    RoundedRect(cr, 3, 3, w - 6, h - 6, 4.5);
    FillVertical(cr, 3, h - 3, 0x0B1E27, 0x1D4453);
    SetColour(cr, hover ? 0xFFD166 : 0x8FDDEB);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void DrawCheckMark(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, w * 0.15, h * 0.55);
    cairo_line_to(cr, w * 0.42, h * 0.82);
    cairo_line_to(cr, w * 0.88, h * 0.18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, 0x0B2A12);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    SetColour(cr, 0x7CFF6B);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The menu list's selector: an arrow pointing right at the entry; the list mirrors it on the
// other side. The frames make it nudge toward the text.
void DrawSelector(cairo_t* cr, int w, int h, int frame) {
    double shift = frame * 1.5;
    double cy = h / 2.0;
    cairo_move_to(cr, 6 + shift, cy - 10);
    cairo_line_to(cr, w - 6 - 6 + shift, cy);
    cairo_line_to(cr, 6 + shift, cy + 10);
    cairo_line_to(cr, 11 + shift, cy);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, 0x2A1600);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    FillVertical(cr, cy - 10, cy + 10, Mix(0xFFE066, 0xFFFFFF, frame / 8.0), 0xF77F00);
    cairo_new_path(cr);
}

void DrawComboBadge(cairo_t* cr, int w, int h) {
    RoundedRect(cr, 1, 1, w - 2, h - 2, h / 2.0);
    SetColour(cr, 0x1A0433);
    cairo_fill(cr);
    RoundedRect(cr, 3, 3, w - 6, h - 6, h / 2.0 - 2);
    FillVertical(cr, 3, h - 3, 0xFF4FA3, 0x8E1B8C);
    SetColour(cr, 0xFFE3F4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle style;
    style.size = 24;
    style.colour = 0xFFFFFF;
    style.outline = 0x3B0530;
    style.outlineWidth = 2;
    style.letterSpacing = 2;
    DrawTextCentred(cr, style, "COMBO", w / 2.0 - 25, h / 2.0);
}

} // namespace

Sheet DrawControlSheet(const Options& o) {
    (void)o;
    SheetBuilder sheet;
    const std::pair<State, const char*> states[] = {
        {State::Normal, ""}, {State::Hover, "_hover"}, {State::Pressed, "_pressed"}};
    for (auto [s, suffix] : states)
        sheet.Add(std::string("button") + suffix, 300, 54,
                  [s](cairo_t* cr, int w, int h) { DrawButton(cr, w, h, s, 16); });
    for (auto [s, suffix] : states)
        sheet.Add(std::string("small") + suffix, 150, 44,
                  [s](cairo_t* cr, int w, int h) { DrawButton(cr, w, h, s, 13); });
    const std::pair<const char*, double> arrows[] = {
        {"left", M_PI}, {"right", 0}, {"up", -M_PI / 2}, {"down", M_PI / 2}};
    for (auto [name, angle] : arrows) {
        for (auto [s, suffix] : states) {
            double a = angle;
            sheet.Add(std::string("arrow_") + name + suffix, 40, 40,
                      [s, a](cairo_t* cr, int w, int h) { DrawArrow(cr, w, h, s, a); });
        }
    }
    sheet.Add("checkbox", 34, 34, [](cairo_t* cr, int w, int h) { DrawCheckBox(cr, w, h, false); });
    sheet.Add("checkbox_hover", 34, 34, [](cairo_t* cr, int w, int h) { DrawCheckBox(cr, w, h, true); });
    sheet.Add("checkmark", 26, 26, [](cairo_t* cr, int w, int h) { DrawCheckMark(cr, w, h); });
    for (int k = 0; k < 5; ++k)
        sheet.Add(
            "selector", 34, 28, [k](cairo_t* cr, int w, int h) { DrawSelector(cr, w, h, k); }, 70);
    sheet.Add("combo", 190, 46, [](cairo_t* cr, int w, int h) { DrawComboBadge(cr, w, h); });
    return sheet.Build(1024);
}

Sheet DrawMessageBoxSheet(const Options& o) {
    (void)o;
    SheetBuilder sheet;
    sheet.Add("frame", 511, 300, [](cairo_t* cr, int w, int h) {
        RoundedRect(cr, 1, 1, w - 2, h - 2, 22);
        SetColour(cr, 0x02080C);
        cairo_fill(cr);
        RoundedRect(cr, 4, 4, w - 8, h - 8, 19);
        FillVertical(cr, 4, h - 4, 0x3A4350, 0x1A1F27);
        cairo_new_path(cr);
        // A screen inset in a set, as if the message came on the television.
        RoundedRect(cr, 16, 16, w - 32, h - 32, 14);
        SetColour(cr, 0x000000);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* glow =
            cairo_pattern_create_radial(w / 2.0, h / 2.0 - 20, 30, w / 2.0, h / 2.0, w * 0.6);
        cairo_pattern_add_color_stop_rgb(glow, 0, 0x1E / 255.0, 0x4A / 255.0, 0x5E / 255.0);
        cairo_pattern_add_color_stop_rgb(glow, 1, 0x08 / 255.0, 0x17 / 255.0, 0x20 / 255.0);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        SetColour(cr, 0x8FDDEB, 0.9);
        RoundedRect(cr, 19, 19, w - 38, h - 38, 12);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Scan lines.
        for (int y = 22; y < h - 22; y += 3) {
            cairo_rectangle(cr, 22, y, w - 44, 1);
        }
        SetColour(cr, 0x000000, 0.12);
        cairo_fill(cr);
        // Rivets in the corners of the set.
        for (auto [x, y] : {std::pair{9.0, 9.0}, {w - 9.0, 9.0}, {9.0, h - 9.0}, {w - 9.0, h - 9.0}}) {
            cairo_arc(cr, x, y, 2.5, 0, 2 * M_PI);
            SetColour(cr, 0x9AA4B0);
            cairo_fill(cr);
        }
    });
    const std::pair<State, const char*> states[] = {
        {State::Normal, ""}, {State::Hover, "_hover"}, {State::Pressed, "_pressed"}};
    for (auto [s, suffix] : states)
        sheet.Add(std::string("button") + suffix, 136, 42,
                  [s](cairo_t* cr, int w, int h) { DrawButton(cr, w, h, s, 12); });
    return sheet.Build(1024);
}

} // namespace assetc
