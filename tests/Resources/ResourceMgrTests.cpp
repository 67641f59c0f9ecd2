#include "Resources/ResourceMgr.h"

#include "Graphics/RefSprite.h"
#include "Graphics/ResourceFactories.h"
#include "Graphics/TCFont.h"
#include "RdbBuilder.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace testsupport;

namespace {

// A resource of the sound kinds, standing in for the audio subsystem's.
class FakeSound : public Resource {
public:
    FakeSound(uint32_t id, uint32_t type) : Resource(id), type_(type) {}
    uint32_t TypeCode() const override { return type_; }
    static inline int made = 0;

private:
    uint32_t type_;
};

std::unique_ptr<Resource> MakeFakeSample(uint32_t id, MemoryInBuffer& data) {
    ++FakeSound::made;
    if (data.Remaining() == 0)
        return nullptr; // the fake's notion of unusable data
    return std::make_unique<FakeSound>(id, kResourceSample);
}

std::unique_ptr<Resource> MakeFakeMusic(uint32_t id, MemoryInBuffer&) {
    return std::make_unique<FakeSound>(id, kResourceMusic);
}

std::vector<uint8_t> Image1x1(uint32_t rgb) {
    return ImagePayload(1, 1, 0, RawRgb({rgb}));
}

std::vector<uint8_t> FontPayload(uint32_t imageId) {
    std::vector<uint8_t> out;
    for (uint32_t v : {1u, 10u, 1u, imageId, 1u})
        PutU32(out, v);
    out.push_back('A');
    out.push_back(0);
    for (uint32_t v : {0u, 0u, 1u, 1u})
        PutU32(out, v);
    return out;
}

std::vector<uint8_t> SpritePayload(uint32_t imageId) {
    std::vector<uint8_t> out;
    for (uint32_t v : {1u, imageId, 1u, 0u, 0u, 1u, 1u})
        PutU32(out, v);
    return out;
}

class ResourceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kv_resources_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        SetProgramDirectoryForTesting(FromUtf8(dir_.string() + "/"));
        mgr.ResetForTesting();
        RegisterResourceFactories(MakeFakeSample, MakeFakeMusic);
        FakeSound::made = 0;
    }
    void TearDown() override {
        mgr.ResetForTesting();
        SetProgramDirectoryForTesting(u"");
        std::filesystem::remove_all(dir_);
    }
    std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteFile((dir_ / name).string(), bytes);
        return FromUtf8((dir_ / name).string());
    }
    std::u16string Quoted(const std::u16string& path) { return u"\"" + path + u"\""; }

    std::filesystem::path dir_;
    NullGraphics gfx_;
    LogCapture log_;
    ResourceMgr& mgr = ResourceMgr::Get();
};

TEST_F(ResourceFiles, InitReadsEveryResourceDataFileAndSkipsOthers) {
    Write("a.rdb", BuildRdb({{100, 0, u"red", Image1x1(0xFF0000)}}));
    Write("b.rdb", BuildRdb({{101, 0, u"green", Image1x1(0x00FF00)}}));
    Write("c.txt", BuildRdb({{102, 0, u"ignored", Image1x1(0)}}));
    const std::u16string gui = Write("gui.rdb", {'U', 'I', 'D', 'B', 0, 0, 0, 0});
    mgr.Init();
    EXPECT_EQ(mgr.Files().size(), 2u);
    EXPECT_EQ(mgr.TableSize(), 2u);
    EXPECT_EQ(
        log_.Count(u"The file " + Quoted(gui) + u" does not contain the resource data FourCC indentifier."),
        1);
    EXPECT_TRUE(mgr.GetImage(101));
    EXPECT_EQ(mgr.Record(101).entry.Name(), u"green");
    EXPECT_FALSE(mgr.GetImage(102));
}

TEST_F(ResourceFiles, TableChecks) {
    std::vector<RdbItem> many;
    for (uint32_t i = 0; i < 129; ++i)
        many.push_back({200 + i, 0, u"x", {}});
    std::vector<uint8_t> cut = BuildRdb({{100, 0, u"a", Image1x1(0)}, {101, 0, u"b", Image1x1(0)}});
    cut.resize(ResourceMgr::kHeaderSize + ResourceEntry::kSize + 10);
    std::vector<uint8_t> farOffset = BuildRdb({{100, 0, u"a", Image1x1(0)}});
    farOffset[ResourceMgr::kHeaderSize + 8] = 0xFF; // last entry's offset far beyond the file

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool accepted;
        std::u16string line; // "" for none; "@" stands for the quoted path
    };
    const Case cases[] = {
        {"128 entries", BuildRdb(std::vector<RdbItem>(many.begin(), many.begin() + 128)), true, u""},
        {"129 entries", BuildRdb(many), false,
         u"This resource data file contains too many resources.  It supposedly contains 129."},
        {"no entries", BuildRdb({}), false, u""},
        {"table cut short", cut, false, u""},
        {"offset beyond the file", farOffset, false, u"The file @ is not a valid resource data file."},
        {"only the identifier", {'R', 'S', 'D', 'B'}, false, u""},
    };
    for (const Case& c : cases) {
        mgr.ResetForTesting();
        log_.Clear();
        const std::u16string path = Write("t.rdb", c.bytes);
        mgr.ReadResourceFile(path);
        EXPECT_EQ(mgr.Files().size(), c.accepted ? 1u : 0u) << c.name;
        std::u16string line = c.line;
        if (auto at = line.find(u'@'); at != std::u16string::npos)
            line.replace(at, 1, Quoted(path));
        if (line.empty()) {
            EXPECT_TRUE(log_.Lines().empty()) << c.name;
        } else {
            ASSERT_EQ(log_.Lines().size(), 1u) << c.name;
            EXPECT_EQ(log_.Lines()[0], line) << c.name;
        }
    }
}

TEST_F(ResourceFiles, FirstFileWinsADuplicateId) {
    const std::u16string first = Write("first.rdb", BuildRdb({{150, 0, u"Tiger", Image1x1(0xFF0000)}}));
    const std::u16string second = Write("second.rdb", BuildRdb({{150, 0, u"Lion", Image1x1(0x0000FF)}}));
    mgr.ReadResourceFile(first);
    mgr.ReadResourceFile(second);
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Lines()[0],
              u"The file " + Quoted(second) +
                  u" is trying to add a resource with the ID 150 named Lion, but that resource ID is "
                  u"already in the known resource list with the name Tiger so it will be skipped.");
    ImageHandle image = mgr.GetImage(150);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Name(), u"Tiger");
    EXPECT_EQ(mgr.Record(150).fileIndex, 0);
}

TEST_F(ResourceFiles, RequestsOutsideTheTable) {
    Write("a.rdb", BuildRdb({{100, 0, u"a", Image1x1(0)}, {105, 0, u"b", Image1x1(0)}}));
    mgr.Init();
    struct Case {
        uint32_t id;
        std::u16string line;
    };
    const Case cases[] = {
        {0, u""},
        {99, u"Invalid resource ID: 99 (It is out of the valid range)."},
        {106, u"Invalid resource ID: 106 (It is out of the valid range)."},
        {103, u"Unknown resource ID: 103"},
    };
    for (const Case& c : cases) {
        log_.Clear();
        EXPECT_EQ(mgr.GetResource(c.id), nullptr) << c.id;
        if (c.line.empty()) {
            EXPECT_TRUE(log_.Lines().empty()) << c.id;
        } else {
            ASSERT_EQ(log_.Lines().size(), 1u) << c.id;
            EXPECT_EQ(log_.Lines()[0], c.line);
        }
    }
}

TEST_F(ResourceFiles, WrongTypeStaysLoadedAndIsNotReadAgain) {
    const std::u16string path =
        Write("a.rdb", BuildRdb({{100, 0, u"glyphs", Image1x1(0)}, {101, 3, u"font", FontPayload(100)}}));
    mgr.Init();
    EXPECT_FALSE(mgr.GetImage(101));
    EXPECT_TRUE(mgr.IsLoaded(101));
    std::filesystem::remove(ToUtf8(path)); // a second read would now fail
    FontHandle font = mgr.GetFont(101);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Name(), u"font");
    EXPECT_NE(font->Image(), nullptr);
}

TEST_F(ResourceFiles, SpriteLoadsItsImageFirstAndTerminateReleasesInOrder) {
    Write("a.rdb",
          BuildRdb({{100, 4, u"sprite", SpritePayload(101)}, {101, 0, u"frames", Image1x1(0x112233)}}));
    mgr.Init();
    SpriteHandle sprite = mgr.GetSprite(100);
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(mgr.IsLoaded(101));
    ImageHandle image = mgr.GetImage(101);
    EXPECT_EQ(image.Get(), sprite->Image());
    EXPECT_EQ(image->RefCount(), 2); // the sprite's handle and ours
    EXPECT_EQ(LoadedImages(), (std::vector<TCImage*>{image.Get()}));
    image.Reset();
    sprite.Reset();
    mgr.Terminate();
    EXPECT_EQ(mgr.LoadedCount(), 0u);
}

TEST_F(ResourceFiles, FontWithUnknownOrOwnImageIdIsCreatedWithoutImage) {
    Write("a.rdb", BuildRdb({{100, 3, u"lost", FontPayload(900)}, {101, 3, u"self", FontPayload(101)}}));
    mgr.Init();
    for (uint32_t id : {100u, 101u}) {
        FontHandle font = mgr.GetFont(id);
        ASSERT_TRUE(font) << id;
        EXPECT_EQ(font->Image(), nullptr) << id;
    }
}

TEST_F(ResourceFiles, AfterTerminateAResourceIsReadAgain) {
    Write("a.rdb", BuildRdb({{100, 1, u"beep", {1, 2, 3}}}));
    mgr.Init();
    EXPECT_TRUE(mgr.GetSample(100));
    EXPECT_TRUE(mgr.GetSample(100));
    EXPECT_EQ(FakeSound::made, 1);
    mgr.Terminate();
    EXPECT_FALSE(mgr.IsLoaded(100));
    EXPECT_TRUE(mgr.GetSample(100));
    EXPECT_EQ(FakeSound::made, 2);
}

TEST_F(ResourceFiles, FactoryResultsAndKeptData) {
    std::vector<uint8_t> damaged = BuildRdb({{103, 0, u"long", Image1x1(0)}});
    damaged[damaged.size() - Image1x1(0).size() - 4] = 0xF0; // block size beyond the file
    Write("a.rdb", BuildRdb({{100, 1, u"empty", {}}, {101, 2, u"tune", {9, 8, 7}}, {102, 9, u"odd", {1}}}));
    Write("b.rdb", damaged);
    mgr.Init();

    EXPECT_FALSE(mgr.GetSample(100));
    EXPECT_EQ(log_.Count(u"Failed to create resource with ID 100 due to unhandled type."), 1);

    MusicHandle music = mgr.GetMusic(101);
    ASSERT_TRUE(music);
    EXPECT_EQ(music.AsResource()->KeptData(), (std::vector<uint8_t>{9, 8, 7}));

    log_.Clear();
    EXPECT_EQ(mgr.GetResource(102), nullptr); // no factory for type 9: nothing, silently
    EXPECT_EQ(mgr.GetResource(103), nullptr);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ResourceFiles, ReloadAllImagesRewritesOrRecreatesSurfaces) {
    Write("a.rdb", BuildRdb({{100, 0, u"a", Image1x1(0x204060)}, {101, 1, u"s", {1}}}));
    mgr.Init();
    ImageHandle image = mgr.GetImage(100);
    ASSERT_TRUE(mgr.GetSample(101));
    GraphicsMgr& graphics = GraphicsMgr::Get();

    graphics.ReleaseImageSurfaces(LoadedImages());
    EXPECT_TRUE(image->Surface()->IsReleased());
    ReloadAllImages(false);
    EXPECT_FALSE(image->Surface()->IsReleased());
    ASSERT_TRUE(graphics.Blit({0, 0}, image.Get(), {0, 0, 1, 1}));
    EXPECT_EQ(gfx_.ScreenPixel(0, 0), gfx_.Pixel(0x204060));

    DisplaySurface* before = image->Surface();
    ReloadAllImages(true);
    EXPECT_NE(image->Surface(), before);
    graphics.FillRect({0, 0, 1, 1}, 0);
    ASSERT_TRUE(graphics.Blit({0, 0}, image.Get(), {0, 0, 1, 1}));
    EXPECT_EQ(gfx_.ScreenPixel(0, 0), gfx_.Pixel(0x204060));
}

TEST(ResourceHandle, CopiesCountAndNeverDestroy) {
    TCImageImpl image(100);
    {
        ImageHandle a(&image);
        ImageHandle b = a;
        ImageHandle c;
        c = b;
        EXPECT_EQ(image.RefCount(), 3);
        ImageHandle moved = std::move(c);
        EXPECT_EQ(image.RefCount(), 3);
        EXPECT_TRUE(c.IsEmpty());
        b.Reset();
        EXPECT_EQ(image.RefCount(), 2);
        a = a;
        EXPECT_EQ(image.RefCount(), 2);
    }
    EXPECT_EQ(image.RefCount(), 0);

    ImageHandle empty;
    ImageHandle copy = empty;
    copy.Reset();
    empty = copy;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Get(), nullptr);
}

} // namespace
