// The asset compiler: the same sources give the same bytes, bad sources name their file and
// line, and the pictures it encodes read back exactly through the game's image code.
#include "Compiler.h"
#include "ImageCodec.h"
#include "Rsdb.h"

#include "Graphics/GraphicsMgr.h"
#include "Graphics/JpegRowDecoder.h"
#include "Graphics/MemorySurface.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/TCImage.h"
#include "Platform/JpegDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace assetc;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

TEST(AssetCompiler, SameSourcesGiveTheBytesOfTheBuild) {
    std::vector<CompiledFile> files = CompileData(Env("KELVADO_SOURCE_DIR") + "/data");
    ASSERT_FALSE(files.empty());
    for (const CompiledFile& file : files) {
        SCOPED_TRACE(file.fileName);
        std::vector<uint8_t> built = ReadFileBytes(Env("KELVADO_BIN_DIR") + "/" + file.fileName);
        EXPECT_TRUE(file.Bytes() == built) << "differs from the file the build wrote";
    }
}

class BadSource : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kv_assetc_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Compile(const std::string& manifest) {
        std::ofstream(dir_ / "test.manifest") << manifest;
        try {
            CompileData(dir_.string());
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
    fs::path dir_;
};

TEST_F(BadSource, ErrorsNameTheFileAndLine) {
    const std::string sheet = "image 400 Sheet art=controls\n";
    struct Case {
        std::string manifest, where, why;
    } cases[] = {
        {"# comment\nsprit 142 Prime2 image=400 cell=prime2\n", "test.manifest:2", "unknown kind 'sprit'"},
        {sheet + "sprite 300 Button image=400 cell=nothing\n", "test.manifest:2", "no cell 'nothing'"},
        {sheet + "sprite 300 Button image=401 cell=button\n", "test.manifest:2", "image 401"},
        {sheet + "sprite 300 Button image=400 cell=button\nsprite 300 Again image=400 cell=button\n",
         "test.manifest:3", "already used at"},
        {sheet + "sprite 300 ANameThatIsFarTooLongToFit image=400 cell=button\n", "test.manifest:2",
         "longer than 23"},
        {sheet + "sprite 300 Button image=400 cell=button mdoe=loop\n", "test.manifest:2",
         "unknown option 'mdoe'"},
        {sheet + "sprite 99 Button image=400 cell=button\n", "test.manifest:2", "100 or more"},
        {"image 400 Sheet art=nosuchart\n", "test.manifest:1", "unknown art generator"},
        {"font 105 F glyphs=420 face=DejaVuSans.ttf size=300\n", "test.manifest:1", "size is 6 to 120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        std::string message = Compile(c.manifest);
        EXPECT_NE(message.find(c.where), std::string::npos) << message;
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
}

TEST_F(BadSource, SoundSourceErrorsPointIntoTheSoundFile) {
    std::ofstream(dir_ / "beep.sfx")
        << "length 0.1\ntone wave=sine from=440 dur=0.05\ntone wave=sqare from=440\n";
    std::string message = Compile("sound 118 Beep synth=beep.sfx\n");
    EXPECT_NE(message.find("beep.sfx:3"), std::string::npos) << message;
    EXPECT_NE(message.find("unknown wave 'sqare'"), std::string::npos) << message;
}

TEST_F(BadSource, ScreenErrorsPointIntoTheScreenFile) {
    fs::create_directories(dir_ / "gui");
    const std::string manifest = "image 400 Sheet art=controls\nsprite 300 Button image=400 cell=button\n";
    struct Case {
        std::string screen, why;
    } cases[] = {
        {"layout 3\nlabel title 10 10 font=Button text=\"Hi\"\n", "'Button' is not a font"},
        {"layout 3\nsprite picture 10 900 sprite=Button\n", "off the screen"},
        {"layout 3\nsprite a 0 0 sprite=Button\nsprite a 5 5 sprite=Button\n", "two controls named 'a'"},
        {"layout 3\nknob a 0 0\n", "unknown control type 'knob'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::ofstream(dir_ / "gui" / "03_test.screen") << c.screen;
        std::string message = Compile(manifest);
        EXPECT_NE(message.find("03_test.screen"), std::string::npos) << message;
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
}

// Pictures encoded by the compiler come back pixel for pixel through the game's decoders.
TEST(AssetCompiler, EncodedImagesReadBackThroughTheGame) {
    GraphicsMgr::Get().SetBackEndFactory([] { return std::make_unique<NullDisplay>(32); });
    SetJpegDecoderFactory(&JpegDecoder::Create);
    ASSERT_TRUE(GraphicsMgr::Get().Init(nullptr, false));
    Raster flat(7, 3, 0x123456), mixed(5, 4);
    for (int i = 0; i < 20; ++i)
        mixed.pixels[size_t(i)] = (i % 7 < 3) ? kColourKey : uint32_t(0x010203 * (i / 2));
    Raster single(1, 1, 0xFFFFFF);
    for (const Raster* r : {&flat, &mixed, &single}) {
        for (assetc::ImageFormat format : {assetc::ImageFormat::Raw, assetc::ImageFormat::RunLength}) {
            SCOPED_TRACE(std::to_string(r->width) + "x" + std::to_string(r->height) + " format " +
                         std::to_string(int(format)));
            std::vector<uint8_t> payload = EncodeImage(*r, format);
            MemoryInBuffer in(payload.data(), payload.size());
            std::unique_ptr<TCImage> image = GraphicsMgr::Get().CreateImage(100, in);
            ASSERT_TRUE(image);
            const auto* surface = dynamic_cast<const MemorySurface*>(image->Surface());
            ASSERT_NE(surface, nullptr);
            ASSERT_EQ(surface->Width(), r->width);
            ASSERT_EQ(surface->Height(), r->height);
            for (int y = 0; y < r->height; ++y) {
                for (int x = 0; x < r->width; ++x) {
                    uint8_t red, green, blue;
                    surface->Format().ToRgb(surface->PixelAt(x, y), red, green, blue);
                    EXPECT_EQ(uint32_t(red) << 16 | uint32_t(green) << 8 | blue, r->At(x, y))
                        << x << "," << y;
                }
            }
        }
    }
    GraphicsMgr::Get().Terminate();
    GraphicsMgr::Get().SetBackEndFactory(nullptr);
}

} // namespace
