// The GUI's drawing port on the real graphics and resource managers (null display): resources are
// found by id, static controls are painted into the background image's pixels, releasing the
// background gives it back its picture from the data file, and a settled picture keeps only the
// images it shows.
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
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kYellow = 0xFFFF00;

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
            {152, 0, u"green image", ImagePayload(8, 8, 0, RawRgb(std::vector<uint32_t>(64, kGreen)))},
            {153, 0, u"spare image", ImagePayload(16, 4, 0, RawRgb(std::vector<uint32_t>(64, kYellow)))},
            {162, 4, u"frame", SpritePayload(152, 8, 8)},
            {163, 4, u"spare", SpritePayload(153, 16, 4)},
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
    bool Released(uint32_t imageId) {
        return ResourceMgr::Get().GetImage(imageId).Get()->Surface()->IsReleased();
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

    // Painted into again straight away (a change of language), it starts from its picture.
    layout.ReleaseBackground();
    layout.CacheStaticControls();
    EXPECT_EQ(ImagePixel(150, 12, 12), red);
    EXPECT_EQ(ImagePixel(150, 30, 12), blue);

    // Drawn as it is, it shows the picture from its data file again.
    layout.ReleaseBackground();
    port.DrawSprite({0, 0}, 160);
    EXPECT_EQ(graphics.ScreenPixel(12, 12), blue);
    EXPECT_EQ(ImagePixel(150, 12, 12), blue);
}

TEST_F(GUIGraphicsMgrTest, ASettledPictureKeepsOnlyTheImagesItShows) {
    // The green frame goes into the background only; the spare image is loaded and never drawn.
    GUILayout layout(3);
    layout.BuildFromBlock(
        {3,
         {SpriteRecord(u"background", 0, 0, 160, true), ButtonRecord(u"frame", 10, 10, 162, true),
          LabelRecord(u"live", 100, 100, u"AA", 170)}});
    layout.Enter();
    ASSERT_TRUE(port.HasSprite(163));
    layout.CacheStaticControls();
    GraphicsMgr& manager = GraphicsMgr::Get();
    const uint32_t green = graphics.Pixel(kGreen);

    // Unasked, a frame lets nothing go.
    layout.Draw();
    ASSERT_TRUE(manager.Present(false));
    EXPECT_FALSE(Released(152));
    EXPECT_EQ(manager.TakeReleasedBytes(), 0u);

    manager.ReleaseUnshownAfterNextFrame();
    layout.Draw();
    ASSERT_TRUE(manager.Present(false));
    EXPECT_TRUE(Released(152));
    EXPECT_TRUE(Released(153));
    EXPECT_FALSE(Released(150)); // it holds the painted frame
    EXPECT_FALSE(Released(151)); // the label's glyphs
    EXPECT_EQ(manager.TakeReleasedBytes(), (8u * 8u + 16u * 4u) * 4u);

    // The picture does not change, and the next frame lets nothing more go.
    layout.Draw();
    EXPECT_EQ(graphics.ScreenPixel(12, 12), green);
    ASSERT_TRUE(manager.Present(false));
    EXPECT_EQ(manager.TakeReleasedBytes(), 0u);

    // Drawn again, an image is decoded again.
    port.DrawSprite({200, 200}, 163);
    EXPECT_FALSE(Released(153));
    EXPECT_EQ(graphics.ScreenPixel(215, 203), graphics.Pixel(kYellow));
}

} // namespace
