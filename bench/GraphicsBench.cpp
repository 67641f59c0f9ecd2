// What a frame costs: composing a typical in-game frame against a plain copy of the same number
// of bytes, presenting it through SDL (dummy driver unless SDL_VIDEODRIVER says otherwise), and
// loading every resource of a set of data files once.
#include "Core/LittleEndian.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/JpegRowDecoder.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/RefSprite.h"
#include "Graphics/ResourceFactories.h"
#include "Graphics/TCFont.h"
#include "Graphics/TCImage.h"
#include "Platform/JpegDecoder.h"
#include "Platform/PlatformWindow.h"
#include "Platform/SdlDisplay.h"
#include "Resources/ResourceFile.h"
#include "Resources/ResourceMgr.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    LittleEndian::AppendU32(out, value);
}

// Raw RGB payload of a picture with a gradient and, optionally, magenta corners.
std::vector<uint8_t> Picture(int32_t width, int32_t height, bool keyedCorners) {
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));
    PutU32(out, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool corner = keyedCorners && (x + y < 6 || (width - 1 - x) + y < 6);
            out.push_back(corner ? 255 : uint8_t(x * 3 + y));
            out.push_back(corner ? 0 : uint8_t(y * 2));
            out.push_back(corner ? 255 : uint8_t(128 + x));
        }
    }
    return out;
}

// Run-length payload: rows of one colour with a magenta margin.
std::vector<uint8_t> RunLengthPicture(int32_t width, int32_t height) {
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));
    PutU32(out, 2);
    for (int32_t y = 0; y < height; ++y) {
        PutU32(out, 4);
        PutU32(out, 0xFF00FF);
        PutU32(out, uint32_t(width - 8));
        PutU32(out, 0x203040 + uint32_t(y));
        PutU32(out, 4);
        PutU32(out, 0xFF00FF);
    }
    return out;
}

std::unique_ptr<TCImage> MakeImage(const std::vector<uint8_t>& payload, uint32_t id) {
    MemoryInBuffer in(payload.data(), payload.size());
    return GraphicsMgr::Get().CreateImage(id, in);
}

// One in-game frame's worth of art: background, blocks, a glyph image with its font.
struct Scene {
    std::unique_ptr<TCImage> background = MakeImage(Picture(1024, 768, false), 100);
    std::unique_ptr<TCImage> block = MakeImage(Picture(55, 55, true), 101);
    std::unique_ptr<TCImage> glyphs = MakeImage(Picture(260, 24, true), 102);
    std::unique_ptr<TCFontImpl> font;

    Scene() {
        font = std::make_unique<TCFontImpl>(103, 24, 1, 102);
        for (char16_t c = u'0'; c <= u'9'; ++c)
            font->AddGlyph(c, {int32_t(c - u'0') * 26, 0, 16, 24});
        font->SetImage(ImageHandle(glyphs.get()));
    }
    ~Scene() { font->DropReferences(); }

    void Draw() const {
        GraphicsMgr& g = GraphicsMgr::Get();
        g.Blit({0, 0}, background.get(), {0, 0, 1024, 768});
        for (int i = 0; i < 60; ++i)
            g.Blit({389 + (i % 5) * 55, 61 + (i / 5) * 55}, block.get(), {0, 0, 55, 55});
        for (int i = 0; i < 30; ++i)
            g.DrawText(font.get(), u"1234567890", {20 + (i % 2) * 700, 10 + i * 25});
        for (int i = 0; i < 10; ++i)
            g.BlitStretched({700 + i * 30, 600, 80, 80}, block.get(), {0, 0, 55, 55},
                            i % 2 ? uint32_t(kEffectMirrorLeftRight) : 0u);
    }
};

void UseNullDisplay(int depth) {
    GraphicsMgr::Get().SetBackEndFactory([depth] { return std::make_unique<NullDisplay>(depth); });
    SetJpegDecoderFactory(&JpegDecoder::Create);
    GraphicsMgr::Get().Init(nullptr, false);
}

// Composing every drawing of the frame into the back buffer (what a frame costs when all of it
// changed). The present that ends each frame is not timed.
void BM_ComposeFrame(benchmark::State& state) {
    UseNullDisplay(int(state.range(0)));
    auto* display = static_cast<NullDisplay*>(GraphicsMgr::Get().BackEnd());
    {
        Scene scene;
        for (auto _ : state) {
            scene.Draw();
            benchmark::DoNotOptimize(display->BackBuffer());
            state.PauseTiming();
            GraphicsMgr::Get().Present(false);
            state.ResumeTiming();
        }
    }
    GraphicsMgr::Get().Terminate();
}
BENCHMARK(BM_ComposeFrame)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

// A whole frame as the game runs it, drawn and presented on the null display. Arg 0: the same
// frame again; 1: four blocks moved (composed and compared only where they were and are).
void BM_DrawAndPresentFrame(benchmark::State& state) {
    UseNullDisplay(32);
    {
        Scene scene;
        scene.Draw();
        GraphicsMgr::Get().Present(false);
        int32_t frame = 0;
        for (auto _ : state) {
            ++frame;
            scene.Draw();
            if (state.range(0) == 1) {
                for (int i = 0; i < 4; ++i)
                    GraphicsMgr::Get().Blit({389 + i * 55, 61 + frame % 600}, scene.block.get(),
                                            {0, 0, 55, 55});
            }
            GraphicsMgr::Get().Present(false);
        }
    }
    GraphicsMgr::Get().Terminate();
}
BENCHMARK(BM_DrawAndPresentFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlainCopy1024x768x4(benchmark::State& state) {
    std::vector<uint8_t> from(1024 * 768 * 4, 7), to(1024 * 768 * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCopy1024x768x4)->Unit(benchmark::kMicrosecond);

// Presenting alone. Arg 0: unchanged frame; 1: a few blocks moved; 2: every pixel changed.
void BM_Present(benchmark::State& state) {
    if (!PlatformWindow::InitVideo()) {
        state.SkipWithError("no video");
        return;
    }
    PlatformWindow window;
    if (!window.Create(u"bench", false)) {
        state.SkipWithError("no window");
        return;
    }
    GraphicsMgr& g = GraphicsMgr::Get();
    g.SetBackEndFactory(nullptr);
    g.SetDisplayDepth(32);
    g.Init(&window, false);
    {
        Scene scene;
        scene.Draw();
        g.Present(false);
        uint32_t frame = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++frame;
            if (state.range(0) == 1) {
                for (int i = 0; i < 4; ++i)
                    g.FillRect({389 + i * 55, 61 + int32_t(frame % 600), 55, 55}, frame * 77);
            } else if (state.range(0) == 2) {
                g.FillRect({0, 0, 1024, 768}, frame * 77);
            }
            state.ResumeTiming();
            g.Present(false);
        }
    }
    g.Terminate();
    window.Destroy();
}
BENCHMARK(BM_Present)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A data set like the game's: a background, twenty blocks, a font and sprites over them.
void WriteDataSet(const std::filesystem::path& dir) {
    struct Item {
        uint32_t id, type;
        std::vector<uint8_t> payload;
    };
    std::vector<Item> items;
    items.push_back({100, 0, Picture(1024, 768, false)});
    for (uint32_t i = 0; i < 20; ++i)
        items.push_back({101 + i, 0, i % 2 ? RunLengthPicture(55, 55) : Picture(55, 55, true)});
    items.push_back({130, 0, Picture(260, 24, true)});
    std::vector<uint8_t> font;
    for (uint32_t v : {1u, 24u, 1u, 130u, 10u})
        PutU32(font, v);
    for (uint32_t c = 0; c < 10; ++c) {
        font.push_back(uint8_t('0' + c));
        font.push_back(0);
        for (uint32_t v : {c * 26, 0u, 16u, 24u})
            PutU32(font, v);
    }
    items.push_back({131, 3, font});
    for (uint32_t i = 0; i < 20; ++i) {
        std::vector<uint8_t> sprite;
        for (uint32_t v : {1u, 101 + i, 1u, 0u, 0u, 55u, 55u})
            PutU32(sprite, v);
        items.push_back({140 + i, 4, sprite});
    }
    std::vector<ResourceFileItem> fileItems;
    for (const Item& item : items)
        fileItems.push_back({item.id, item.type, u"", item.payload});
    const std::vector<uint8_t> file = EncodeResourceFile(fileItems);
    std::ofstream((dir / "bench.rdb").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

void BM_LoadEveryResource(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kv_bench_resources_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WriteDataSet(dir);
    SetProgramDirectoryForTesting(FromUtf8(dir.string() + "/"));
    UseNullDisplay(32);
    ResourceMgr& mgr = ResourceMgr::Get();
    mgr.ResetForTesting();
    RegisterResourceFactories(nullptr, nullptr);
    mgr.Init();
    for (auto _ : state) {
        for (uint32_t id = ResourceMgr::kFirstId; id < ResourceMgr::kFirstId + mgr.TableSize(); ++id)
            benchmark::DoNotOptimize(mgr.GetResource(id));
        state.PauseTiming();
        mgr.Terminate();
        state.ResumeTiming();
    }
    state.counters["resources"] = double(mgr.TableSize());
    mgr.ResetForTesting();
    GraphicsMgr::Get().Terminate();
    SetProgramDirectoryForTesting(u"");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadEveryResource)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
