// kelvado_contactsheet: draws every screen, sprite and font of the built data files onto one
// PNG through the game's own graphics, resource and GUI code (a null display's back buffer),
// so the whole look of the game can be checked at a glance.
//   kelvado_contactsheet <program folder with *.rdb> <output.png>
#include "Asset.h"
#include "Paint.h"

#include "Core/ResourceIds.h"
#include "Core/ScreenCodes.h"
#include "GUI/GUIGraphicsMgr.h"
#include "GUI/GUILayout.h"
#include "GUI/LayoutData.h"
#include "GUI/MsgBox.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/JpegRowDecoder.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/RefSprite.h"
#include "Graphics/ResourceFactories.h"
#include "Graphics/TCFont.h"
#include "Platform/JpegDecoder.h"
#include "Resources/ResourceMgr.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace assetc;

namespace {

constexpr int kSheetWidth = 2100;
constexpr uint32_t kBackdrop = 0x555A60;

const MemorySurface& Screen() {
    return *static_cast<NullDisplay*>(GraphicsMgr::Get().BackEnd())->BackBuffer();
}

void ClearScreen(uint32_t rgb) {
    GraphicsMgr::Get().FillRect({0, 0, 1024, 768}, rgb);
}

// Copies a part of the back buffer onto the sheet, every step-th pixel.
void CopyScreen(cairo_surface_t* sheet, int w, int h, int dx, int dy, int step = 1) {
    const MemorySurface& screen = Screen();
    cairo_surface_flush(sheet);
    int sw = cairo_image_surface_get_width(sheet), sh = cairo_image_surface_get_height(sheet);
    int stride = cairo_image_surface_get_stride(sheet);
    unsigned char* data = cairo_image_surface_get_data(sheet);
    for (int y = 0; y < h; y += step) {
        for (int x = 0; x < w; x += step) {
            int tx = dx + x / step, ty = dy + y / step;
            if (x >= screen.Width() || y >= screen.Height() || tx >= sw || ty >= sh)
                continue;
            uint8_t r, g, b;
            screen.Format().ToRgb(screen.PixelAt(x, y), r, g, b);
            reinterpret_cast<uint32_t*>(data + size_t(ty) * stride)[tx] =
                0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        }
    }
    cairo_surface_mark_dirty(sheet);
}

void Caption(cairo_t* cr, const std::string& text, double x, double y) {
    TextStyle style;
    style.face = "DejaVuSans.ttf";
    style.size = 12;
    style.colour = 0xE0E0E0;
    DrawTextAt(cr, style, text, x, y);
}

class Flow {
public:
    // Returns where the next item of the given size goes, wrapping to a new row when full.
    std::pair<int, int> Place(int w, int h) {
        if (x_ + w > kSheetWidth - 10)
            NewRow();
        auto at = std::make_pair(x_, y_);
        x_ += w + 14;
        row_ = std::max(row_, h);
        return at;
    }
    void NewRow(int gap = 22) {
        if (row_ == 0 && x_ == 10)
            return;
        x_ = 10;
        y_ += row_ + gap;
        row_ = 0;
    }
    int Y() const { return y_; }
    void Skip(int h) { y_ += h; }

private:
    int x_ = 10, y_ = 10, row_ = 0;
};

// The picture being drawn and where its next item goes.
struct Sheet {
    static constexpr int kHeight = 6400;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Flow flow;

    Sheet() {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, kHeight);
        cr = cairo_create(surface);
        SetColour(cr, kBackdrop);
        cairo_paint(cr);
    }
    ~Sheet() {
        if (cr)
            cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // Copies the screen's top left w x h pixels onto the sheet at (x, y), every step-th pixel.
    void CopyFromScreen(int w, int h, int x, int y, int step = 1) { CopyScreen(surface, w, h, x, y, step); }
};

// The game's drawing on a null display, fed by the data files of a folder (sorted by name).
bool StartDrawing(const std::string& dir) {
    GraphicsMgr::Get().SetBackEndFactory([] { return std::make_unique<NullDisplay>(32); });
    SetJpegDecoderFactory(&JpegDecoder::Create);
    if (!GraphicsMgr::Get().Init(nullptr, false))
        return false;
    RegisterResourceFactories(nullptr, nullptr);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".rdb")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
        ResourceMgr::Get().ReadResourceFile(FromUtf8(f));
    return true;
}

void StopDrawing() {
    ResourceMgr::Get().Terminate();
    GraphicsMgr::Get().Terminate();
}

LayoutFile ReadLayouts(const std::string& dir) {
    std::ifstream guiFile(dir + "/gui.rdb", std::ios::binary);
    LayoutFile layouts;
    if (guiFile) {
        BinaryStream stream(guiFile);
        TransferLayoutFile(stream, layouts);
    }
    return layouts;
}

// Builds, enters and draws one screen on a black screen; raises what its data raises.
void DrawLayout(GUILayout& layout, const LayoutFileRecord& record) {
    MemoryInBuffer in(record.block.data(), record.block.size());
    BinaryStream stream(in);
    layout.LoadFromData(stream);
    layout.Enter();
    layout.Update(0.5f);
    ClearScreen(0x000000);
    layout.Draw();
}

// Every screen of the layout file, drawn by the GUI at half size. False when one cannot be read.
bool DrawScreens(Sheet& sheet, const LayoutFile& layouts) {
    for (const LayoutFileRecord& record : layouts.records) {
        GUILayout layout(record.id);
        try {
            DrawLayout(layout, record);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error: layout %u: %s\n", record.id, e.what());
            return false;
        }
        auto [x, y] = sheet.flow.Place(512, 384);
        sheet.CopyFromScreen(1024, 768, x, y, 2);
        Caption(sheet.cr, "layout " + std::to_string(record.id), x, y + 384 + 14);
    }
    sheet.flow.NewRow(34);
    return true;
}

// A field of sample blocks over the in-game screen: primes, products with their numbers in the
// block font, a block under the pointer, selection frames, a static border and the combo block.
void DrawSampleField() {
    FontHandle numbers = ResourceMgr::Get().GetFont(ResourceIds::kBlockNumberFont);
    auto block = [&](int column, int row, uint32_t spriteId, int value) {
        SpriteHandle sprite = ResourceMgr::Get().GetSprite(spriteId);
        if (!sprite)
            return;
        Point at{389 + 55 * column, 61 + 660 - 55 * (row + 1)};
        GraphicsMgr::Get().DrawSprite(at, sprite.Get());
        if (value > 0 && numbers) {
            std::u16string label = FromUtf8(std::to_string(value));
            int width = value >= 100 ? 2 : 1;
            Point offset{(width * 55 - numbers->MeasureWidth(label)) / 2, (55 - numbers->Height()) / 2};
            GraphicsMgr::Get().DrawText(numbers.Get(), label, {at.x + offset.x, at.y + offset.y});
        }
    };
    const int rows[6][5] = {{2, 30, 5, 3, 77},  {7, 3, 0, 221, 13}, {42, 11, 17, 2, 19},
                            {5, 2, 105, 0, 66}, {3, 13, 7, 19, 11}, {-1, 2, 1001, 0, 5}};
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 5; ++c) {
            int v = rows[r][c];
            if (v <= 0)
                continue;
            int p = -1;
            for (int k = 0, pv[] = {2, 3, 5, 7, 11, 13, 17, 19}; k < 8; ++k)
                if (pv[k] == v)
                    p = k;
            if (p >= 0)
                block(c, r,
                      r == 2 && c == 3 ? ResourceIds::kPrimeBlocksHover[0] : ResourceIds::kPrimeBlocks[p], 0);
            else
                block(c, r,
                      v >= 100             ? ResourceIds::kProductBlock2
                      : (r == 0 && c == 1) ? ResourceIds::kProductBlockHover1
                                           : ResourceIds::kProductBlock1,
                      v);
        }
    }
    block(1, 0, ResourceIds::kSelectFrame1, 0); // selection frames around the 2 and the 30
    block(0, 0, ResourceIds::kSelectFrame1, 0);
    block(4, 0, ResourceIds::kStaticBorder1, 0); // a static border on the 77
    SpriteHandle combo = ResourceMgr::Get().GetSprite(ResourceIds::kProductBlock1);
    if (combo && numbers) {
        GraphicsMgr::Get().DrawSprite({224, 61}, combo.Get());
        GraphicsMgr::Get().DrawText(
            numbers.Get(), u"35",
            {224 + (55 - numbers->MeasureWidth(u"35")) / 2, 61 + (55 - numbers->Height()) / 2});
    }
}

// A game in progress at full size, then the same game paused by a message box.
void DrawGameInProgress(Sheet& sheet, const LayoutFile& layouts) {
    for (const LayoutFileRecord& record : layouts.records) {
        if (record.id != LayoutIds::kInGame)
            continue;
        GUILayout layout(record.id);
        DrawLayout(layout, record);
        DrawSampleField();
        auto [x, y] = sheet.flow.Place(1024, 768);
        sheet.CopyFromScreen(1024, 768, x, y);
        Caption(sheet.cr, "a game in progress (layout 8 with sample blocks)", x, y + 768 + 14);
        std::unique_ptr<MsgBox> box = MsgBox::CreateMsgBox(
            u"Do you really want to quit this game? Your score so far will not be kept.", kMsgBoxYesNo);
        if (box) {
            box->Enter();
            box->Draw();
            auto [bx, by] = sheet.flow.Place(1024, 768);
            sheet.CopyFromScreen(1024, 768, bx, by);
            Caption(sheet.cr, "a message box over the game", bx, by + 768 + 14);
        }
    }
    sheet.flow.NewRow(34);
}

// The IDs of the data files' resources of one type, ascending.
std::vector<uint32_t> ResourcesOfType(ResourceType type) {
    std::vector<uint32_t> ids;
    ResourceMgr& resources = ResourceMgr::Get();
    for (uint32_t id = 100; id < 100 + resources.TableSize(); ++id) {
        ResourceRecord record = resources.Record(id);
        if (record.fileIndex >= 0 && record.entry.typeCode == int32_t(type))
            ids.push_back(id);
    }
    return ids;
}

std::string CaptionOf(uint32_t id) {
    return std::to_string(id) + " " + ToUtf8(ResourceMgr::Get().Record(id).entry.Name());
}

// Sprites with all their frames; the big ones (backdrops, frames) at half size.
void DrawSprites(Sheet& sheet) {
    for (uint32_t id : ResourcesOfType(kResourceSprite)) {
        SpriteHandle sprite = ResourceMgr::Get().GetSprite(id);
        if (!sprite || !sprite->Image())
            continue;
        Rect first = sprite->FrameRect(0);
        bool big = first.width >= 512;
        int step = big ? 2 : 1;
        int total = 0, tallest = 0;
        for (uint32_t f = 0; f < sprite->FrameCount(); ++f) {
            total += sprite->FrameRect(f).width / step + 4;
            tallest = std::max(tallest, sprite->FrameRect(f).height / step);
        }
        int boxWidth = std::max(total, 130);
        auto [x, y] = sheet.flow.Place(boxWidth, tallest + 4);
        int fx = x;
        for (uint32_t f = 0; f < sprite->FrameCount(); ++f) {
            Rect r = sprite->FrameRect(f);
            ClearScreen(kBackdrop);
            GraphicsMgr::Get().Blit({0, 0}, sprite->Image(), r);
            sheet.CopyFromScreen(r.width, r.height, fx, y, step);
            fx += r.width / step + 4;
        }
        Caption(sheet.cr, CaptionOf(id), x, y + tallest + 14);
    }
    sheet.flow.NewRow(34);
}

// Fonts: sample lines on a dark and a light ground, drawn by the game's text drawing.
void DrawFonts(Sheet& sheet) {
    for (uint32_t id : ResourcesOfType(kResourceFont)) {
        FontHandle font = ResourceMgr::Get().GetFont(id);
        if (!font)
            continue;
        int h = font->Height();
        int y = sheet.flow.Y();
        ClearScreen(0x15202A);
        GraphicsMgr::Get().DrawText(font.Get(),
                                    u"Kelvado: Numberland 0123456789 The quick brown fox jumps! "
                                    u"\u00c4\u00d6\u00dc \u00e4\u00f6\u00fc \u00df \u00e9 ?%",
                                    {4, 4});
        sheet.CopyFromScreen(1024, h + 8, 200, y);
        ClearScreen(0xC8CED6);
        GraphicsMgr::Get().DrawText(font.Get(), u"Kelvado 2 3 5 7 11 13 17 19", {4, 4});
        sheet.CopyFromScreen(820, h + 8, 1224, y);
        Caption(sheet.cr, CaptionOf(id), 10, y + h / 2 + 8);
        sheet.flow.Skip(h + 14);
    }
}

// Writes the used height of the sheet as a PNG.
bool WritePng(Sheet& sheet, const char* path) {
    int used = std::min(Sheet::kHeight, sheet.flow.Y() + 10);
    cairo_destroy(sheet.cr);
    sheet.cr = nullptr;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, used);
    cairo_t* oc = cairo_create(out);
    cairo_set_source_surface(oc, sheet.surface, 0, 0);
    cairo_paint(oc);
    cairo_destroy(oc);
    bool ok = cairo_surface_write_to_png(out, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok;
}

// Every step of the sheet in order; false (with a message) when one fails.
bool DrawContactSheet(const std::string& dir, const char* outPath) {
    LayoutFile layouts = ReadLayouts(dir);
    Sheet sheet;
    if (!DrawScreens(sheet, layouts))
        return false;
    DrawGameInProgress(sheet, layouts);
    DrawSprites(sheet);
    DrawFonts(sheet);
    if (!WritePng(sheet, outPath)) {
        std::fprintf(stderr, "error: cannot write %s\n", outPath);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvado_contactsheet <folder with .rdb files> <out.png>\n");
        return 2;
    }
    if (!StartDrawing(argv[1])) {
        std::fprintf(stderr, "error: the graphics cannot start\n");
        return 1;
    }
    // The GUI's port caches resource handles; it must go before the resources do.
    auto guiGraphics = std::make_unique<GUIGraphicsMgr>();
    SetGUIGraphics(guiGraphics.get());
    const bool ok = DrawContactSheet(argv[1], argv[2]);
    SetGUIGraphics(nullptr);
    guiGraphics.reset();
    StopDrawing();
    return ok ? 0 : 1;
}
