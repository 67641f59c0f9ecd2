#pragma once
// Small cairo helpers shared by the art: colours, rounded shapes, bevels, text with the
// bundled TrueType faces, and a seeded random source so every run draws the same pixels.
#include <cairo.h>
#include <cstdint>
#include <string>

namespace assetc {

void SetFontDirectory(const std::string& directory);
const std::string& FontDirectory();

void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Vertical gradient from top colour to bottom colour over [y0, y1].
void FillVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom);
uint32_t Mix(uint32_t a, uint32_t b, double t);
uint32_t Scale(uint32_t rgb, double factor);

struct TextStyle {
    std::string face = "DejaVuSans-Bold.ttf";
    double size = 20;
    uint32_t colour = 0xFFFFFF;
    uint32_t outline = 0;
    double outlineWidth = 0;  // 0 = no outline
    double shadow = 0;        // offset of a soft dark shadow, 0 = none
    double letterSpacing = 0; // extra pixels between letters
};

// Width of a text in a style (letter spacing included).
double TextWidth(cairo_t* cr, const TextStyle& style, const std::string& utf8);
// Draws text with its baseline-centred box: cx is the horizontal centre, cy the vertical
// centre of the digits/capitals.
void DrawTextCentred(cairo_t* cr, const TextStyle& style, const std::string& utf8, double cx, double cy);
void DrawTextAt(cairo_t* cr, const TextStyle& style, const std::string& utf8, double x, double baseline);

// Deterministic pseudo-random numbers (xorshift), independent of the C library.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Unit() { return (Next() >> 8) / double(1 << 24); } // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    uint32_t state_;
};

} // namespace assetc
