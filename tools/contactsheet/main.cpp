// kelvado_contactsheet: draws every sprite, font and backdrop of the built resource data files
// onto one PNG, so the whole look of the game can be checked at a glance.
//   kelvado_contactsheet <program folder with *.rdb> <output.png>
#include "Asset.h"
#include "ImageCodec.h"
#include "Paint.h"
#include "Rsdb.h"

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <filesystem>
#include <array>
#include <map>

using namespace assetc;

namespace {

struct Loaded {
    std::map<uint32_t, RsdbEntry> entries;
    std::map<uint32_t, Raster> images;
    const Raster* Image(uint32_t id) {
        auto it = images.find(id);
        if (it != images.end()) return &it->second;
        auto e = entries.find(id);
        if (e == entries.end() || e->second.kind != ResourceKind::Image) return nullptr;
        return &(images[id] = DecodeImage(e->second.payload));
    }
};

// Copies a rectangle of a keyed image onto the surface, leaving key pixels unpainted;
// scale 1 or 1/2 (every other pixel).
void BlitKeyed(cairo_surface_t* s, const Raster& img, int sx, int sy, int w, int h, int dx, int dy, int step = 1) {
    cairo_surface_flush(s);
    int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; y += step) {
        for (int x = 0; x < w; x += step) {
            int px = sx + x, py = sy + y, tx = dx + x / step, ty = dy + y / step;
            if (px < 0 || py < 0 || px >= img.width || py >= img.height || tx < 0 || ty < 0 || tx >= sw || ty >= sh) continue;
            uint32_t c = img.At(px, py);
            if (c == kColourKey) continue;
            reinterpret_cast<uint32_t*>(data + size_t(ty) * stride)[tx] = 0xFF000000u | c;
        }
    }
    cairo_surface_mark_dirty(s);
}

void Caption(cairo_t* cr, const std::string& text, double x, double y) {
    TextStyle style;
    style.face = "DejaVuSans.ttf";
    style.size = 12;
    style.colour = 0xDDDDDD;
    DrawTextAt(cr, style, text, x, y);
}

// Draws text the way the game does: glyph after glyph, spaces three quarters of the height.
int DrawFontText(cairo_surface_t* s, const std::vector<uint8_t>& font, const Raster& img, const std::u16string& text, int x, int y) {
    int height = int(GetU32(&font[4])), spacing = int(GetU32(&font[8]));
    uint32_t count = GetU32(&font[16]);
    std::map<char16_t, std::array<int, 4>> glyphs;
    for (uint32_t i = 0; i < count && 20 + 18 * (i + 1) <= font.size(); ++i) {
        const uint8_t* p = &font[20 + 18 * i];
        char16_t c = char16_t(p[0] | p[1] << 8);
        glyphs.emplace(c, std::array<int, 4>{int(GetU32(p + 2)), int(GetU32(p + 6)), int(GetU32(p + 10)), int(GetU32(p + 14))});
    }
    int pen = x;
    for (char16_t c : text) {
        if (c == u' ') { pen += height * 3 / 4; continue; }
        auto g = glyphs.find(c);
        if (g == glyphs.end()) continue;
        BlitKeyed(s, img, g->second[0], g->second[1], g->second[2], g->second[3], pen, y);
        pen += g->second[2] + spacing;
    }
    return height;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvado_contactsheet <folder with .rdb files> <out.png>\n");
        return 2;
    }
    try {
        Loaded all;
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(argv[1]))
            if (e.path().extension() == ".rdb") files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            std::vector<uint8_t> bytes = ReadFileBytes(f);
            if (bytes.size() < 4 || std::string(bytes.begin(), bytes.begin() + 4) != "RSDB") continue;
            for (RsdbEntry& e : ReadRsdb(bytes, f)) all.entries[e.id] = std::move(e);
        }
        const int width = 2048, height = 3000;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        SetColour(cr, 0x555A60);
        cairo_paint(cr);

        // Backdrops (sprites whose first frame is at least 512 wide) at half size.
        int x = 10, y = 10, rowHeight = 0;
        auto place = [&](int w, int h) {
            if (x + w > width - 10) { x = 10; y += rowHeight + 22; rowHeight = 0; }
            rowHeight = std::max(rowHeight, h);
        };
        std::vector<uint32_t> small;
        for (auto& [id, e] : all.entries) {
            if (e.kind != ResourceKind::Sprite) continue;
            uint32_t imageId = GetU32(&e.payload[4]);
            int frames = int(GetU32(&e.payload[8]));
            const uint8_t* f = &e.payload[frames > 1 ? 16 : 12];
            int fx = int(GetU32(f)), fy = int(GetU32(f + 4)), fw = int(GetU32(f + 8)), fh = int(GetU32(f + 12));
            const Raster* img = all.Image(imageId);
            if (!img) continue;
            if (fw < 512) { small.push_back(id); continue; }
            place(fw / 2, fh / 2);
            BlitKeyed(surface, *img, fx, fy, fw, fh, x, y, 2);
            Caption(cr, std::to_string(id) + " " + e.name, x, y + fh / 2 + 14);
            x += fw / 2 + 12;
        }
        x = 10; y += rowHeight + 30; rowHeight = 0;
        // Every other sprite with all its frames side by side.
        for (uint32_t id : small) {
            const RsdbEntry& e = all.entries[id];
            uint32_t imageId = GetU32(&e.payload[4]);
            int frames = int(GetU32(&e.payload[8]));
            const Raster* img = all.Image(imageId);
            int total = 0, tallest = 0;
            for (int k = 0; k < frames; ++k) {
                const uint8_t* f = &e.payload[frames > 1 ? 16 + 20 * k : 12];
                total += int(GetU32(f + 8)) + 4;
                tallest = std::max(tallest, int(GetU32(f + 12)));
            }
            place(std::max(total, 120), tallest);
            int fxPos = x;
            for (int k = 0; k < frames; ++k) {
                const uint8_t* f = &e.payload[frames > 1 ? 16 + 20 * k : 12];
                int fw = int(GetU32(f + 8));
                BlitKeyed(surface, *img, int(GetU32(f)), int(GetU32(f + 4)), fw, int(GetU32(f + 12)), fxPos, y);
                fxPos += fw + 4;
            }
            Caption(cr, std::to_string(id) + " " + e.name, x, y + tallest + 14);
            x += std::max(total, 120) + 16;
        }
        x = 10; y += rowHeight + 34;
        // Fonts with a sample line each, on a dark and a light strip.
        for (auto& [id, e] : all.entries) {
            if (e.kind != ResourceKind::Font) continue;
            const Raster* img = all.Image(GetU32(&e.payload[12]));
            if (!img) continue;
            int h = int(GetU32(&e.payload[4]));
            cairo_rectangle(cr, 0, y - 4, width, h + 8);
            SetColour(cr, 0x15202A);
            cairo_fill(cr);
            Caption(cr, std::to_string(id) + " " + e.name, 10, y + h / 2 + 4);
            DrawFontText(surface, e.payload, *img, u"Kelvado: Numberland 0123456789 The quick brown fox jumps! \u00c4\u00d6\u00dc \u00e4\u00f6\u00fc \u00df \u00e9\u00e8 \u00f1 ?%", 190, y);
            y += h + 14;
        }
        cairo_destroy(cr);
        // Crop to what was used.
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, std::min(height, y + 10));
        cairo_t* oc = cairo_create(out);
        cairo_set_source_surface(oc, surface, 0, 0);
        cairo_paint(oc);
        cairo_destroy(oc);
        if (cairo_surface_write_to_png(out, argv[2]) != CAIRO_STATUS_SUCCESS) throw AssetError(std::string(argv[2]) + ": cannot write");
        cairo_surface_destroy(out);
        cairo_surface_destroy(surface);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
