#pragma once
// The game's pictures, drawn in code. Each generator draws one sheet (an image resource) and
// names the cells that sprites take their frames from.
#include "Asset.h"

#include <cairo.h>
#include <string>
#include <vector>

namespace assetc {

// Draws the sheet of the named generator; every option the generator reads is consumed.
Sheet DrawArt(const std::string& generator, const Options& options);

// Generators, one per family of pictures.
Sheet DrawBlockSheet(const Options& o);   // prime and product blocks, selection frames, crate
Sheet DrawEffectSheet(const Options& o);  // static borders and the TV static
Sheet DrawControlSheet(const Options& o); // buttons, check boxes, list selectors, badges
Sheet DrawMessageBoxSheet(const Options& o);
Sheet DrawTvFrame(const Options& o);
Sheet DrawMenuBackground(const Options& o);
Sheet DrawGameBackground(const Options& o);
Sheet DrawVersusBackground(const Options& o); // two wells, each with its read-out panels
// The desktop icon, size x size pixels, onto a transparent surface.
void DrawAppIcon(cairo_t* cr, int size);

// Where the in-game screen's panels sit; the screen layout places its labels inside them.
struct GamePanels {
    static constexpr int kFieldX = 389, kFieldY = 61, kFieldW = 275, kFieldH = 660;
    static constexpr int kRightX = 700, kRightW = 290;
    static constexpr int kLeftX = 30, kLeftW = 330;
};

// The versus screen: two fields of the same size, each with a column of panels on its left whose
// top one holds the field's combo block (drawn 165 pixels left of the field).
struct VersusPanels {
    static constexpr int kLeftFieldX = 202, kRightFieldX = 712;
    static constexpr int kColumnOffset = 180, kColumnW = 150;
};

} // namespace assetc
