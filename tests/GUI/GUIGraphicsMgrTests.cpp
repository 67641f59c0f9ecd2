// The GUI's drawing port on the real graphics and resource managers (null display): resources are
// found by id, static controls are painted into the background image's pixels, and releasing the
// background reads the image back from its data file.
#include "GUITestSupport.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUIGraphicsMgr.h"
#include "GUI/GUILayout.h"
#include "Graphics/ResourceFactories.h"
#include "Resources/RdbBuilder.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <filesystem>
#include <unistd.h>

namespace {

using namespace testsupport;

constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kRed = 0xFF0000;

std::vector<uint8_t> SpritePayload(uint32_t imageId, int32_t w, int32_t h) {
    std::vector<uint8_t> out;
    for (uint32_t v : {1u, imageId, 1u, 0u, 0u, uint32_t(w), uint32_t(h)})
        PutU32(out, v);
    return out;
}

// An 8-pixel font whose only glyph, 'A', is the whole 8 x 8 image.
std::vector<uint8_t> FontPayload(uint32_t imageId) {
    std::vector<uint8_t> out;
    for (uint32_t v : {1u, 8u, 0u, imageId, 1u})
        PutU32(out, v);
    out.push_back('A');
    out.push_back(0);
    for (uint32_t v : {0u, 0u, 8u, 8u})
        PutU32(out, v);
    return out;
}

class GUIGraphicsMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("kv_gui_port_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        SetProgramDirectoryForTesting(FromUtf8(dir.string() + "/"));
        ResourceMgr::Get().ResetForTesting();
        RegisterResourceFactories(nullptr, nullptr);
        std::vector<RdbItem> items = {
            {150, 0, u"background image",
             ImagePayload(64, 32, 0, RawRgb(std::vector<uint32_t>(64 * 32, kBlue)))},
            {151, 0, u"red image", ImagePayload(8, 8, 0, RawRgb(std::vector<uint32_t>(64, kRed)))},
            {160, 4, u"background", SpritePayload(150, 64, 32)},
            {161, 4, u"button", SpritePayload(151, 8, 8)},
            {170, 3, u"font", FontPayload(151)},
        };
        std::string path = (dir / "gui_test.rdb").string();
        WriteFile(path, BuildRdb(items));
        ResourceMgr::Get().ReadResourceFile(FromUtf8(path));
        SetGUIGraphics(&port);
        GUIMgr::Get().Initialize(nullptr);
    }
    void TearDown() override {
        GUIMgr::Get().Shutdown();
        SetGUIGraphics(nullptr);
        ResourceMgr::Get().Terminate();
        ResourceMgr::Get().ResetForTesting();
        SetProgramDirectoryForTesting(u"");
        std::filesystem::remove_all(dir);
    }
    uint32_t ImagePixel(uint32_t imageId, int32_t x, int32_t y) {
        TCImage* image = ResourceMgr::Get().GetImage(imageId).Get();
        return static_cast<MemorySurface*>(image->Surface())->PixelAt(x, y);
    }

    NullGraphics graphics;
    std::filesystem::path dir;
    GUIGraphicsMgr port;
};

TEST_F(GUIGraphicsMgrTest, ResourcesAreFoundByIdAndKind) {
    EXPECT_TRUE(port.HasSprite(160));
    EXPECT_FALSE(port.HasSprite(170)); // a font is not a sprite
    EXPECT_FALSE(port.HasSprite(999));
    EXPECT_TRUE(port.HasFont(170));
    EXPECT_EQ(port.SpriteSize(160), (GUISize{64, 32}));
    EXPECT_EQ(port.SpriteSize(999), (GUISize{}));
    EXPECT_EQ(port.FontHeight(170), 8);
    EXPECT_EQ(port.MeasureWidth(170, u"AA"), 16);
    auto laidOut = port.LayoutText(170, u"AA", {0, 0, 100, 100});
    ASSERT_NE(laidOut, nullptr);
    EXPECT_EQ(laidOut->GetSize(), (GUISize{16, 8}));
}

TEST_F(GUIGraphicsMgrTest, StaticControlsArePaintedIntoTheImageUntilReleased) {
    GUILayout layout(3);
    layout.BuildFromBlock(
        {3,
         {SpriteRecord(u"background", 0, 0, 160, true), ButtonRecord(u"stamp", 10, 10, 161, true),
          LabelRecord(u"live", 100, 100, u"AA", 170)}});
    layout.Enter();
    const uint32_t red = graphics.Pixel(kRed);
    const uint32_t blue = graphics.Pixel(kBlue);
    ASSERT_EQ(ImagePixel(150, 12, 12), blue);

    layout.CacheStaticControls();
    ASSERT_NE(layout.GetBackground(), nullptr);
    EXPECT_EQ(ImagePixel(150, 12, 12), red);
    EXPECT_EQ(ImagePixel(150, 30, 12), blue);

    layout.Draw();
    EXPECT_EQ(graphics.ScreenPixel(12, 12), red); // through the background picture
    EXPECT_EQ(graphics.ScreenPixel(40, 20), blue);
    EXPECT_EQ(graphics.ScreenPixel(115, 107), red); // the label's second glyph

    layout.ReleaseBackground();
    EXPECT_EQ(ImagePixel(150, 12, 12), blue);
}

} // namespace
