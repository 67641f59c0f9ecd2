// The GUI's two costs: reading the whole layout data file at start-up (every screen parsed and
// hooked up) and one frame of Update + Draw on a busy screen. The drawing port knows the
// resources but draws nothing, so the figures are the GUI's own work, not pixels.
#include "Core/LittleEndian.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIGraphicsMgr.h"
#include "GUI/GUILayout.h"
#include "GUI/GUIMgr.h"
#include "GUI/LayoutData.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/JpegRowDecoder.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/ResourceFactories.h"
#include "Platform/JpegDecoder.h"
#include "Resources/ResourceFile.h"
#include "Resources/ResourceMgr.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class BenchGUIGraphics final : public GUIGraphics {
public:
    bool HasSprite(uint32_t id) override { return id >= 100 && id < 200; }
    bool HasFont(uint32_t id) override { return id >= 200 && id < 220; }
    GUISize SpriteSize(uint32_t id) override { return HasSprite(id) ? GUISize{120, 40} : GUISize{}; }
    std::unique_ptr<GUIAnimation> CreateAnimation(uint32_t id) override {
        return HasSprite(id) ? std::make_unique<Animation>() : nullptr;
    }
    int32_t FontHeight(uint32_t id) override { return HasFont(id) ? 20 : 0; }
    int32_t MeasureWidth(uint32_t id, std::u16string_view text) override {
        return HasFont(id) ? static_cast<int32_t>(text.size()) * 11 : 0;
    }
    std::u16string WrapText(uint32_t, const std::u16string& text, Rect) override { return text; }
    std::unique_ptr<GUITextLayout> LayoutText(uint32_t id, const std::u16string& text, Rect) override {
        return std::make_unique<Text>(GUISize{MeasureWidth(id, text), 20});
    }
    void DrawSprite(Point, uint32_t) override { ++calls; }
    void DrawText(uint32_t, const std::u16string&, Point) override { ++calls; }
    void DrawTextInRect(uint32_t, std::u16string_view, Rect) override { ++calls; }
    void DrawRectOutline(Rect, uint32_t) override { ++calls; }
    void FillRect(Rect, uint32_t) override { ++calls; }
    bool SetRenderTargetToSpriteImage(uint32_t id) override { return HasSprite(id); }
    void ResetRenderTarget() override {}
    void ReloadSpriteImage(uint32_t) override {}
    int64_t calls = 0;

private:
    struct Animation final : GUIAnimation {
        void Update(float) override {}
        void Restart() override {}
        float SecondsToNextFrame() const override { return 0.1f; }
        Rect CurrentFrameRect() const override { return {0, 0, 120, 40}; }
        bool HasImage() const override { return true; }
        void Draw(Point) const override {}
        void DrawMirrored(Point) const override {}
    };
    struct Text final : GUITextLayout {
        explicit Text(GUISize s) : size(s) {}
        GUISize GetSize() const override { return size; }
        void Draw() const override {}
        GUISize size;
    };
};

BenchGUIGraphics graphics;

std::u16string Name(const char16_t* stem, int i) {
    std::u16string name = stem;
    for (char c : std::to_string(i))
        name += static_cast<char16_t>(c);
    return name;
}

// A screen as the game has them: background, frame, a menu or scroll list, buttons, labels, a
// check box and a text box; `extra` more buttons and labels make it busier.
LayoutBlock Screen(uint32_t id, int extra) {
    LayoutBlock block{id, {}};
    auto add = [&block](std::u16string name, int32_t x, int32_t y, bool isStatic, ControlData data) {
        block.controls.push_back({{std::move(name), x, y, isStatic}, std::move(data)});
    };
    add(u"background", 0, 0, true, SpriteData{150});
    add(u"tvframe_sprite", 0, 0, false, SpriteData{151});
    add(u"back_button", 20, 700, false, ButtonData{100, 101, 102, 200, u"Back"});
    add(u"title_label", 300, 40, true, LabelData{u"Choose how you want to play today", 201});
    std::vector<std::u16string> entries;
    for (int i = 0; i < 7; ++i)
        entries.push_back(Name(u"Menu entry ", i));
    add(u"main_list", 400, 200, false, ListData{entries, 202, 203, 110});
    add(u"profile_list", 100, 150, false, ScrollListData{entries, 202, 203, 300, 310});
    add(u"name_box", 100, 500, false, TextBoxData{u"Player", 204, 250});
    add(u"timer_check", 600, 500, false, CheckBoxData{120, 121, 122});
    for (int i = 0; i < extra; ++i) {
        add(Name(u"button_", i), 50 + (i % 8) * 120, 560 + (i / 8) * 45, i % 3 == 0,
            ButtonData{100, 101, 102, 200, Name(u"Button ", i)});
        add(Name(u"label_", i), 50 + (i % 8) * 120, 80 + (i / 8) * 25, i % 2 == 0,
            LabelData{Name(u"A label with some words ", i), 201});
    }
    return block;
}

std::vector<uint8_t> GuiRdb() {
    std::vector<LayoutBlock> blocks;
    for (uint32_t id = 0; id < kLayoutIdCount; ++id)
        blocks.push_back(Screen(id, 12));
    std::vector<uint8_t> bytes(1 << 20);
    MemoryOutBuffer out(bytes.data(), bytes.size());
    BinaryStream stream(out);
    WriteLayoutFile(stream, blocks);
    bytes.resize(out.position);
    return bytes;
}

void StartGUI() {
    SetGUIGraphics(&graphics);
    GUIMgr::Get().Initialize(nullptr);
}

void BM_ParseWholeGuiRdb(benchmark::State& state) {
    StartGUI();
    std::vector<uint8_t> file = GuiRdb();
    GUIMgr& gui = GUIMgr::Get();
    for (auto _ : state) {
        MemoryInBuffer in(file.data(), file.size());
        BinaryStream stream(in);
        gui.LoadLayoutData(stream);
        for (uint32_t id = 0; id < kLayoutIdCount; ++id)
            benchmark::DoNotOptimize(gui.GetLayout(id));
    }
    gui.ClearLayouts();
    state.counters["bytes"] = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ParseWholeGuiRdb)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateAndDraw(benchmark::State& state) {
    StartGUI();
    GUIMgr& gui = GUIMgr::Get();
    gui.RegisterLayoutData(std::make_unique<GUILayout>(0),
                           EncodeLayoutBlock(Screen(0, static_cast<int>(state.range(0)))));
    gui.SwitchToLayout(0);
    gui.Update(0.01f);
    if (state.range(1))
        gui.GetCurrentLayout()->CacheStaticControls();
    int frame = 0;
    for (auto _ : state) {
        // The pointer wanders over the menu so hover and highlight change.
        gui.SetMousePos(420 + frame % 100, 200 + (frame * 7) % 200);
        if (frame % 10 == 0) {
            gui.PostMouseDown(kGUIMouseLeft);
            gui.PostMouseUp(kGUIMouseLeft);
        }
        gui.Update(0.01f);
        gui.Draw();
        ++frame;
    }
    state.counters["controls"] = static_cast<double>(gui.GetCurrentLayout()->GetDrawList().size());
    gui.Shutdown();
}
// Extra buttons and labels; then whether the static controls were painted into the background.
BENCHMARK(BM_FrameUpdateAndDraw)->Args({12, 0})->Args({12, 1})->Args({48, 0})->Args({48, 1});

// The same busy screen drawn by the real graphics manager on the null display and presented, with
// resources read from a resource data file written here; the pointer moves every frame, so hover
// pictures change and the frame is composed where they do.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    LittleEndian::AppendU32(out, value);
}

std::vector<uint8_t> RawImage(uint32_t width, uint32_t height, uint32_t rgb) {
    std::vector<uint8_t> out;
    for (uint32_t v : {width, height, 0u})
        PutU32(out, v);
    for (uint32_t i = 0; i < width * height; ++i) {
        out.push_back(static_cast<uint8_t>(rgb >> 16));
        out.push_back(static_cast<uint8_t>(rgb >> 8));
        out.push_back(static_cast<uint8_t>(rgb));
    }
    return out;
}

std::vector<uint8_t> Sprite(uint32_t imageId, uint32_t width, uint32_t height) {
    std::vector<uint8_t> out;
    for (uint32_t v : {1u, imageId, 1u, 0u, 0u, width, height})
        PutU32(out, v);
    return out;
}

// Every printable ASCII character is a 10 x 20 glyph of one image.
std::vector<uint8_t> Font(uint32_t imageId) {
    std::vector<uint8_t> out;
    for (uint32_t v : {1u, 20u, 1u, imageId, 95u})
        PutU32(out, v);
    for (uint32_t c = 32; c < 127; ++c) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(0);
        for (uint32_t v : {(c - 32) * 10, 0u, 10u, 20u})
            PutU32(out, v);
    }
    return out;
}

void WriteResourceFile(const std::string& path) {
    struct Item {
        uint32_t id, type;
        std::vector<uint8_t> payload;
    };
    std::vector<Item> items = {{190, 0, RawImage(1024, 768, 0x203040)},
                               {191, 0, RawImage(120, 40, 0xC0C0C0)},
                               {192, 0, RawImage(950, 20, 0xFFFFFF)}};
    for (uint32_t id = 100; id < 200; ++id)
        if (id < 190)
            items.push_back({id, 4, id == 150 ? Sprite(190, 1024, 768) : Sprite(191, 120, 40)});
    for (uint32_t id = 200; id < 220; ++id)
        items.push_back({id, 3, Font(192)});
    std::vector<ResourceFileItem> fileItems;
    for (const Item& item : items)
        fileItems.push_back({item.id, item.type, u"", item.payload});
    const std::vector<uint8_t> out = EncodeResourceFile(fileItems);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

void BM_FrameOnNullDisplay(benchmark::State& state) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kv_gui_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    SetProgramDirectoryForTesting(FromUtf8(dir.string() + "/"));
    GraphicsMgr::Get().SetBackEndFactory([] { return std::make_unique<NullDisplay>(32); });
    SetJpegDecoderFactory(&JpegDecoder::Create);
    GraphicsMgr::Get().Init(nullptr, false);
    ResourceMgr::Get().ResetForTesting();
    RegisterResourceFactories(nullptr, nullptr);
    WriteResourceFile((dir / "bench.rdb").string());
    ResourceMgr::Get().ReadResourceFile(FromUtf8((dir / "bench.rdb").string()));
    GUIGraphicsMgr port;
    SetGUIGraphics(&port);
    GUIMgr& gui = GUIMgr::Get();
    gui.Initialize(nullptr);
    gui.RegisterLayoutData(std::make_unique<GUILayout>(0),
                           EncodeLayoutBlock(Screen(0, static_cast<int>(state.range(0)))));
    gui.SwitchToLayout(0);
    gui.Update(0.01f);
    if (state.range(1))
        gui.GetCurrentLayout()->CacheStaticControls();
    int frame = 0;
    for (auto _ : state) {
        gui.SetMousePos(420 + frame % 100, 200 + (frame * 7) % 200);
        gui.Update(0.01f);
        gui.Draw();
        GraphicsMgr::Get().Present(false);
        ++frame;
    }
    state.counters["controls"] = static_cast<double>(gui.GetCurrentLayout()->GetDrawList().size());
    gui.Shutdown();
    SetGUIGraphics(nullptr);
    ResourceMgr::Get().Terminate();
    ResourceMgr::Get().ResetForTesting();
    GraphicsMgr::Get().Terminate();
    SetProgramDirectoryForTesting(u"");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameOnNullDisplay)
    ->Args({12, 0})
    ->Args({12, 1})
    ->Args({48, 0})
    ->Args({48, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
