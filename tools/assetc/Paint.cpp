#include "Paint.h"

#include "Asset.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cmath>
#include <map>

namespace assetc {

namespace {

std::string& FontDirStorage() {
    static std::string dir = "/usr/share/fonts/truetype/dejavu";
    return dir;
}

// Faces stay loaded for the whole run; cairo keeps its own references to them.
cairo_font_face_t* Face(const std::string& file) {
    static FT_Library library = nullptr;
    static std::map<std::string, cairo_font_face_t*> faces;
    if (!library && FT_Init_FreeType(&library) != 0)
        throw AssetError("FreeType cannot start");
    auto it = faces.find(file);
    if (it != faces.end())
        return it->second;
    FT_Face face = nullptr;
    std::string path = FontDirStorage() + "/" + file;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        throw AssetError(path + ": cannot load the font");
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    faces[file] = cf;
    return cf;
}

void SetFont(cairo_t* cr, const TextStyle& style) {
    cairo_set_font_face(cr, Face(style.face));
    cairo_set_font_size(cr, style.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Each UTF-8 character as its own string, so letter spacing can be applied.
std::vector<std::string> Characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = 1;
        unsigned char c = uint8_t(utf8[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        out.push_back(utf8.substr(i, len));
        i += len;
    }
    return out;
}

void TextPath(cairo_t* cr, const TextStyle& style, const std::string& utf8, double x, double baseline) {
    SetFont(cr, style);
    double pen = x;
    for (const std::string& ch : Characters(utf8)) {
        cairo_move_to(cr, pen, baseline);
        cairo_text_path(cr, ch.c_str());
        cairo_text_extents_t ext;
        cairo_text_extents(cr, ch.c_str(), &ext);
        pen += ext.x_advance + style.letterSpacing;
    }
}

} // namespace

void SetFontDirectory(const std::string& directory) {
    FontDirStorage() = directory;
}
const std::string& FontDirectory() {
    return FontDirStorage();
}

void SetColour(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0,
                          alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    auto stop = [&](double at, uint32_t c) {
        cairo_pattern_add_color_stop_rgb(p, at, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                         (c & 255) / 255.0);
    };
    stop(0, top);
    stop(1, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    auto ch = [&](int shift) {
        double va = (a >> shift) & 255, vb = (b >> shift) & 255;
        return uint32_t(std::clamp(va + (vb - va) * t + 0.5, 0.0, 255.0)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

uint32_t Scale(uint32_t rgb, double factor) {
    auto ch = [&](int shift) {
        return uint32_t(std::clamp(((rgb >> shift) & 255) * factor + 0.5, 0.0, 255.0)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

double TextWidth(cairo_t* cr, const TextStyle& style, const std::string& utf8) {
    SetFont(cr, style);
    double width = 0;
    auto chars = Characters(utf8);
    for (const std::string& ch : chars) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, ch.c_str(), &ext);
        width += ext.x_advance;
    }
    if (!chars.empty())
        width += style.letterSpacing * double(chars.size() - 1);
    return width;
}

void DrawTextAt(cairo_t* cr, const TextStyle& style, const std::string& utf8, double x, double baseline) {
    cairo_save(cr);
    if (style.shadow > 0) {
        cairo_new_path(cr);
        TextPath(cr, style, utf8, x + style.shadow, baseline + style.shadow);
        SetColour(cr, 0x000000, 0.55);
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    TextPath(cr, style, utf8, x, baseline);
    if (style.outlineWidth > 0) {
        SetColour(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, style.colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawTextCentred(cairo_t* cr, const TextStyle& style, const std::string& utf8, double cx, double cy) {
    double width = TextWidth(cr, style, utf8);
    SetFont(cr, style);
    cairo_text_extents_t capital;
    cairo_text_extents(cr, "8", &capital);
    double baseline = cy + capital.height / 2;
    DrawTextAt(cr, style, utf8, cx - width / 2, baseline);
}

} // namespace assetc
