// The layout data: records written and read by the same routines, the byte format, and what
// happens with bad blocks and bad files.
#include "GUITestSupport.h"

#include "GUI/GUICtrlList.h"
#include "GUI/GUILayout.h"

#include <cstring>
#include <fstream>

namespace {

std::vector<uint8_t> WriteLayout(GUILayout& layout) {
    std::vector<uint8_t> bytes(4096);
    MemoryOutBuffer out(bytes.data(), bytes.size());
    BinaryStream stream(out);
    EXPECT_TRUE(layout.LoadFromData(stream));
    bytes.resize(out.position);
    return bytes;
}

bool ReadLayout(GUILayout& layout, const std::vector<uint8_t>& bytes) {
    MemoryInBuffer in(bytes.data(), bytes.size());
    BinaryStream stream(in);
    return layout.LoadFromData(stream);
}

class LayoutDataTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        gfx.AddSprite(200, 40, 30);
        gfx.AddSprite(201, 40, 30);
        gfx.AddSprite(202, 40, 30);
        gfx.AddFont(300, 20);
        gfx.AddFont(301, 24);
    }
};

// One record of every kind read from data, with every field away from its default.
std::vector<ControlRecord> OneOfEachKind() {
    return {
        {{u"play_button", 10, 20, false}, ButtonData{200, 201, 202, 300, u"Play"}},
        {{u"title_label", -5, 7, true}, LabelData{u"Kelvado\nNumberland", 301}},
        {{u"main_list", 100, 200, false}, ListData{{u"One", u"Two", u""}, 300, 301, 202}},
        {{u"background", 0, 0, true}, SpriteData{200}},
        {{u"name_box", 30, 40, false}, TextBoxData{u"Ada", 300, 250}},
        {{u"profiles", 50, 60, false}, ScrollListData{{u"Ada", u"Bob"}, 300, 301, 320, 310}},
        {{u"timer_check", 70, 80, true}, CheckBoxData{200, 201, 202}},
    };
}

TEST_F(LayoutDataTest, EveryControlKindSurvivesWriteAndRead) {
    for (const ControlRecord& record : OneOfEachKind()) {
        SCOPED_TRACE(Narrow8(record.common.name));
        GUILayout source(4);
        source.BuildFromBlock({4, {record}});
        std::vector<uint8_t> bytes = WriteLayout(source);

        GUILayout copy(0);
        ASSERT_TRUE(ReadLayout(copy, bytes));
        ASSERT_EQ(copy.GetControls().size(), 1u);
        EXPECT_EQ(copy.GetId(), 4u);
        EXPECT_EQ(copy.GetControls()[0]->GetType(), record.TypeCode());
        EXPECT_EQ(copy.SaveBlock(), (LayoutBlock{4, {record}}));
        EXPECT_EQ(copy.GetControls()[0]->owner, &copy);
    }
}

TEST_F(LayoutDataTest, TheToolsWriterAndTheLayoutReaderAgree) {
    LayoutBlock block{6, OneOfEachKind()};
    std::vector<uint8_t> bytes = EncodeLayoutBlock(block);

    GUILayout layout(0);
    ASSERT_TRUE(ReadLayout(layout, bytes));
    EXPECT_EQ(layout.SaveBlock(), block);
    EXPECT_EQ(WriteLayout(layout), bytes);
}

TEST_F(LayoutDataTest, BytesFollowTheFileFormat) {
    LayoutBlock block{3, {{{u"ab", -2, 5, true}, SpriteData{0x01020304}}}};
    const uint8_t expected[] = {
        3,    0,    0,    0,                    // layout id
        1,    0,    0,    0,                    // control count
        3,    0,    0,    0,                    // type: sprite
        2,    0,    0,    0,    'a', 0, 'b', 0, // name: unit count, UTF-16LE units
        0xFE, 0xFF, 0xFF, 0xFF,                 // x = -2
        5,    0,    0,    0,                    // y
        1,                                      // static flag
        4,    3,    2,    1,                    // sprite id
    };
    EXPECT_EQ(EncodeLayoutBlock(block), std::vector<uint8_t>(std::begin(expected), std::end(expected)));
}

TEST_F(LayoutDataTest, IdsOfMissingResourcesAreReadAsNone) {
    LayoutBlock block{1, {{{u"b", 0, 0, false}, ButtonData{200, 999, 202, 998, u"X"}}}};
    GUILayout layout(1);
    ASSERT_TRUE(ReadLayout(layout, EncodeLayoutBlock(block)));
    EXPECT_EQ(std::get<ButtonData>(layout.GetControls()[0]->SaveData()), (ButtonData{200, 0, 202, 0, u"X"}));
}

TEST_F(LayoutDataTest, UnknownTypeIsLoggedAndSkippedWithoutReadingMore) {
    // A type code of 9 followed by a complete sprite record: the 9 is skipped on its own and the
    // next index starts at the sprite record's type code.
    std::vector<uint8_t> bytes = EncodeLayoutBlock({2, {SpriteRecord(u"s", 1, 2, 200)}});
    uint32_t count = 2;
    std::memcpy(bytes.data() + 4, &count, 4);
    const uint8_t unknown[] = {9, 0, 0, 0};
    bytes.insert(bytes.begin() + 8, std::begin(unknown), std::end(unknown));

    GUILayout layout(2);
    EXPECT_TRUE(ReadLayout(layout, bytes));
    EXPECT_TRUE(LogCapture::Get().Contains(u"Failed to create control with type: 9"));
    ASSERT_EQ(layout.GetControls().size(), 1u);
    EXPECT_EQ(layout.GetControls()[0]->name, u"s");
}

TEST_F(LayoutDataTest, ControlWithImpossibleGeometryIsLoggedAndLeftOut) {
    const int32_t huge = 0x7FFFFFFE;
    const ControlRecord damaged[] = {
        {{u"far", huge, 0, false}, SpriteData{200}},
        {{u"above", 0, -huge, false}, SpriteData{200}},
        {{u"wide", 0, 0, false}, TextBoxData{u"", 300, huge}},
        {{u"negative", 0, 0, false}, TextBoxData{u"", 300, -1}},
        {{u"tall", 100, 100, false}, ScrollListData{{u"a"}, 300, 301, 200, huge}},
    };
    for (const ControlRecord& record : damaged) {
        SCOPED_TRACE(Narrow8(record.common.name));
        LogCapture::Get().Clear();
        GUILayout layout(2);
        EXPECT_TRUE(ReadLayout(layout, EncodeLayoutBlock({2, {record, SpriteRecord(u"kept", 1, 2, 200)}})));
        ASSERT_EQ(layout.GetControls().size(), 1u);
        EXPECT_EQ(layout.GetControls()[0]->name, u"kept");
        EXPECT_TRUE(LogCapture::Get().Contains(u"impossible position or size"));
    }
}

TEST_F(LayoutDataTest, TruncatedBlockKeepsTheControlsReadBeforeTheFault) {
    std::vector<uint8_t> bytes = EncodeLayoutBlock(
        {5, {SpriteRecord(u"first", 1, 2, 200), LabelRecord(u"second", 0, 0, u"text", 300)}});
    for (size_t cut : {bytes.size() - 1, size_t{30}, size_t{6}}) {
        SCOPED_TRACE(cut);
        GUILayout layout(5);
        std::vector<uint8_t> shortened(bytes.begin(), bytes.begin() + cut);
        EXPECT_FALSE(ReadLayout(layout, shortened));
        EXPECT_LE(layout.GetControls().size(), 1u);
        if (!layout.GetControls().empty()) {
            EXPECT_EQ(layout.GetControls()[0]->name, u"first");
        }
    }
}

TEST_F(LayoutDataTest, HugeCountsFailOnTheEndOfTheData) {
    // A string claiming four billion units and a list claiming four billion items.
    std::vector<uint8_t> bytes = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0};
    GUILayout layout(0);
    EXPECT_FALSE(ReadLayout(layout, bytes));
    std::vector<uint8_t> list = EncodeLayoutBlock({0, {{{u"l", 0, 0, false}, ListData{}}}});
    std::memset(list.data() + list.size() - 16, 0xFF, 4); // the item count
    EXPECT_FALSE(ReadLayout(layout, list));
}

class LayoutFileTest : public LayoutDataTest {
protected:
    bool Load(const std::vector<uint8_t>& bytes) {
        MemoryInBuffer in(bytes.data(), bytes.size());
        BinaryStream stream(in);
        return gui.LoadLayoutData(stream);
    }
    static std::vector<uint8_t> FileOf(const std::vector<LayoutBlock>& blocks) {
        std::vector<uint8_t> bytes(1 << 16);
        MemoryOutBuffer out(bytes.data(), bytes.size());
        BinaryStream stream(out);
        WriteLayoutFile(stream, blocks);
        bytes.resize(out.position);
        return bytes;
    }
};

TEST_F(LayoutFileTest, WrongOrMissingFourCCRegistersNothing) {
    std::vector<uint8_t> good = FileOf({{0, {}}});
    std::vector<uint8_t> wrong = good;
    wrong[0] = 'X';
    for (const std::vector<uint8_t>& bytes :
         {wrong, std::vector<uint8_t>(good.begin(), good.begin() + 3), std::vector<uint8_t>{}}) {
        SCOPED_TRACE(bytes.size());
        gui.RegisterLayout(std::make_unique<GUILayout>(5)); // what was there before goes
        LogCapture::Get().Clear();
        EXPECT_FALSE(Load(bytes));
        EXPECT_TRUE(LogCapture::Get().Contains(
            u"The GUI rdb file is not the correct resource file due to an invalid FourCC code."));
        EXPECT_EQ(gui.GetLayout(0), nullptr);
        EXPECT_EQ(gui.GetLayout(5), nullptr);
    }
}

TEST_F(LayoutFileTest, IdSixteenEndsTheRecordsAndCodeOnlyScreensAreStillMade) {
    std::vector<uint32_t> codeOnly;
    gui.SetLayoutFactory([&codeOnly](uint32_t id, bool withData) -> std::unique_ptr<GUILayout> {
        if (!withData) {
            if (id != 15)
                return nullptr; // only some ids have a screen class
            codeOnly.push_back(id);
        }
        return std::make_unique<GUILayout>(id);
    });
    std::vector<uint8_t> bytes = FileOf(
        {{2, {SpriteRecord(u"a", 0, 0, 200)}}, {7, {}}, {16, {}}, {3, {SpriteRecord(u"b", 0, 0, 200)}}});

    ASSERT_TRUE(Load(bytes));
    ASSERT_NE(gui.GetLayout(2), nullptr);
    EXPECT_NE(gui.GetLayout(2)->FindControl(u"a"), nullptr);
    EXPECT_NE(gui.GetLayout(7), nullptr);
    EXPECT_EQ(gui.GetLayout(3), nullptr);
    EXPECT_EQ(codeOnly, std::vector<uint32_t>{15});
    EXPECT_NE(gui.GetLayout(15), nullptr);
}

TEST_F(LayoutFileTest, RecordRunningPastTheEndKeepsTheRecordsBefore) {
    std::vector<uint8_t> bytes =
        FileOf({{1, {SpriteRecord(u"a", 0, 0, 200)}}, {4, {SpriteRecord(u"b", 0, 0, 200)}}});
    bytes.resize(bytes.size() - 3);
    EXPECT_TRUE(Load(bytes));
    EXPECT_NE(gui.GetLayout(1), nullptr);
    EXPECT_EQ(gui.GetLayout(4), nullptr);
}

TEST_F(LayoutFileTest, MissingFileIsReportedAndFileOnDiskIsRead) {
    EXPECT_FALSE(gui.LoadLayoutFile("/nonexistent/gui.rdb"));

    std::string path = ::testing::TempDir() + "gui_layout_test.rdb";
    std::vector<uint8_t> bytes = FileOf({{9, {SpriteRecord(u"a", 0, 0, 200)}}});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(gui.LoadLayoutFile(path));
    ASSERT_NE(gui.GetLayout(9), nullptr);
    EXPECT_NE(gui.GetLayout(9)->FindControl(u"a"), nullptr);
}

} // namespace
