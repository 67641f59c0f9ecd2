// The built "gui.rdb", read back through the game's layout reader: every screen has the controls
// its screen class reaches by name, with the right kinds, and every resource a control names
// exists as the kind its field needs.
#include "Core/Logger.h"
#include "GUI/GUILayout.h"
#include "GUI/LayoutData.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/ResourceFactories.h"
#include "NetScreens/NetScreens.h"
#include "Resources/ResourceMgr.h"
#include "Screens/ScreenFactory.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include "BuiltDataSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

struct Needed {
    uint32_t layout;
    std::u16string name;
    uint32_t type;
};

std::vector<Needed> NeededControls() {
    const uint32_t B = kCtrlButton, L = kCtrlLabel, M = kCtrlList, S = kCtrlSprite, T = kCtrlTextBox,
                   R = kCtrlScrollList, C = kCtrlCheckBox;
    std::vector<Needed> n = {
        {0, u"main_list", M},
        {0, u"logged_in_label", L},
        {0, u"custom_text_label", L},
        {0, u"version_label", L},
        {1, u"profile_list", R},
        {1, u"back_button", B},
        {1, u"create_button", B},
        {1, u"select_prof_button", B},
        {1, u"profile_list_scroll_up", B},
        {1, u"profile_list_scroll_down", B},
        {1, u"logout_button", B},
        {2, u"type_list", M},
        {2, u"back_button", B},
        {2, u"help_label", L},
        {3, u"back_button", B},
        {3, u"inst_label", L},
        {3, u"play_button", B},
        {4, u"mode_list", M},
        {4, u"back_button", B},
        {4, u"help_label", L},
        {5, u"back_button", B},
        {5, u"tutorials_list", M},
        {6, u"back_button", B},
        {6, u"play_button", B},
        {6, u"diff_scroll_up", B},
        {6, u"diff_scroll_down", B},
        {6, u"diff_label", L},
        {6, u"title_label", L},
        {6, u"time_scroll_up", B},
        {6, u"time_scroll_down", B},
        {6, u"time_label", L},
        {6, u"time_limit_check", C},
        {7, u"done_button", B},
        {7, u"default_label", L},
        {7, u"title_label", L},
        {8, u"background", S},
        {8, u"combo_text", S},
        {9, u"left_player_label", L},
        {9, u"right_player_label", L},
        {9, u"left_attacks_label", L},
        {9, u"right_attacks_label", L},
        {9, u"left_warning_label", L},
        {9, u"right_warning_label", L},
        {9, u"countdown_label", L},
        {9, u"result_label", L},
        {9, u"rematch_button", B},
        {9, u"leave_button", B},
        {10, u"back_button", B},
        {10, u"title_label", L},
        {10, u"stat_btn_main", B},
        {10, u"stat_btn_game", B},
        {10, u"stat_btn_mult", B},
        {10, u"stat_btn_add", B},
        {11, u"back_button", B},
        {11, u"create_button", B},
        {11, u"join_button", B},
        {11, u"games_list", R},
        {11, u"games_list_scrollup", B},
        {11, u"games_list_scrolldown", B},
        {12, u"back_button", B},
        {12, u"chat_box", R},
        {12, u"chat_entry_field", T},
        {12, u"send_chat_button", B},
        {12, u"ready_play_button", B},
        {12, u"diff_up_btn", B},
        {12, u"diff_down_btn", B},
        {13, u"back_button", B},
        {13, u"main_list", M},
        {13, u"help_label", L},
        {14, u"back_button", B},
        {14, u"play_button", B},
        {14, u"min_prod_textbox", T},
        {14, u"max_prod_textbox", T},
        {14, u"num_products_label", L},
        {14, u"min_num_factors_label", L},
        {14, u"min_num_factors_upbtn", B},
        {14, u"min_num_factors_downbtn", B},
        {15, u"time_left_label", L},
        {15, u"exit_button", B},
    };
    for (const char16_t* label :
         {u"score_label", u"score_name_label", u"level_label", u"level_name_label", u"count_label",
          u"count_name_label", u"time_elapsed_label", u"combo_block_label", u"combo_count_label",
          u"sum_label", u"currentprod_name_label", u"currentprod_label", u"tutorial_note_label",
          u"field_pos_label"})
        n.push_back({8, label, L});
    for (int row = 0; row < 6; ++row) {
        n.push_back({10, u"stat_namelabel_" + FromUtf8(std::to_string(row)), L});
        n.push_back({10, u"stat_valuelabel_" + FromUtf8(std::to_string(row)), L});
    }
    for (const char16_t* label :
         {u"player_name_label", u"opponent_name_label", u"ready_help_label", u"ready_help_label2",
          u"versus_label", u"host_diff_label", u"client_diff_label"})
        n.push_back({12, label, L});
    for (int p : {2, 3, 5, 7, 11, 13, 17, 19}) {
        n.push_back({14, u"prime_check_" + FromUtf8(std::to_string(p)), C});
        n.push_back({14, u"prime_req_check_" + FromUtf8(std::to_string(p)), C});
    }
    return n;
}

class BuiltLayouts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string bin = std::getenv("KELVADO_BIN_DIR") ? std::getenv("KELVADO_BIN_DIR") : "";
        std::ifstream in(bin + "/gui.rdb", std::ios::binary);
        ASSERT_TRUE(in) << "gui.rdb was not built";
        BinaryStream stream(in);
        LayoutFile file;
        ASSERT_TRUE(TransferLayoutFile(stream, file));
        for (const LayoutFileRecord& record : file.records) {
            LayoutBlock block;
            ASSERT_TRUE(DecodeLayoutBlock(record.block.data(), record.block.size(), block)) << record.id;
            EXPECT_EQ(block.id, record.id);
            blocks_[record.id] = block;
        }
        OpenBuiltData(bin);
    }
    static void TearDownTestSuite() {
        CloseBuiltData();
        blocks_.clear();
    }
    static const ControlRecord* Find(uint32_t layout, const std::u16string& name) {
        auto it = blocks_.find(layout);
        if (it == blocks_.end())
            return nullptr;
        for (const ControlRecord& c : it->second.controls)
            if (c.common.name == name)
                return &c;
        return nullptr;
    }
    static std::map<uint32_t, LayoutBlock> blocks_;
};

std::map<uint32_t, LayoutBlock> BuiltLayouts::blocks_;

TEST_F(BuiltLayouts, EveryScreenIdIsDescribed) {
    for (uint32_t id = 0; id < kLayoutIdCount; ++id)
        EXPECT_EQ(blocks_.count(id), 1u) << "layout " << id;
}

TEST_F(BuiltLayouts, ScreensHaveTheControlsTheirCodeReaches) {
    for (const Needed& n : NeededControls()) {
        const ControlRecord* c = Find(n.layout, n.name);
        ASSERT_NE(c, nullptr) << "layout " << n.layout << " lacks " << ToUtf8(n.name);
        EXPECT_EQ(c->TypeCode(), n.type) << "layout " << n.layout << " " << ToUtf8(n.name);
        // A static control is painted into the background and can no longer be found by name.
        if (n.name != u"background") {
            EXPECT_FALSE(c->common.isStatic) << "layout " << n.layout << " " << ToUtf8(n.name);
        }
    }
}

TEST_F(BuiltLayouts, EveryScreenStartsWithItsStaticBackground) {
    for (const auto& [id, block] : blocks_) {
        ASSERT_FALSE(block.controls.empty()) << id;
        const ControlRecord& first = block.controls.front();
        EXPECT_EQ(first.common.name, u"background") << id;
        EXPECT_EQ(first.TypeCode(), uint32_t(kCtrlSprite)) << id;
        EXPECT_TRUE(first.common.isStatic) << id;
        // The two game screens use the whole screen for their fields.
        if (id != 8 && id != 9) {
            EXPECT_NE(Find(id, u"tvframe_sprite"), nullptr)
                << "menu screen " << id << " without its TV frame";
        }
    }
}

TEST_F(BuiltLayouts, EveryResourceAControlNamesExistsAsItsKind) {
    ResourceMgr& mgr = ResourceMgr::Get();
    auto sprite = [&](uint32_t id, bool optional, const std::string& where) {
        if (id == 0 && optional)
            return;
        EXPECT_TRUE(mgr.GetSprite(id)) << where << ": sprite " << id;
    };
    auto font = [&](uint32_t id, const std::string& where) {
        EXPECT_TRUE(mgr.GetFont(id)) << where << ": font " << id;
    };
    for (const auto& [layoutId, block] : blocks_) {
        for (const ControlRecord& c : block.controls) {
            std::string where = "layout " + std::to_string(layoutId) + " " + ToUtf8(c.common.name);
            EXPECT_GE(c.common.x, 0) << where;
            EXPECT_GE(c.common.y, 0) << where;
            EXPECT_LT(c.common.x, 1024) << where;
            EXPECT_LT(c.common.y, 768) << where;
            std::visit(
                [&](const auto& d) {
                    using D = std::decay_t<decltype(d)>;
                    if constexpr (std::is_same_v<D, ButtonData>) {
                        sprite(d.normalSprite, false, where);
                        sprite(d.hoverSprite, true, where);
                        sprite(d.pressedSprite, true, where);
                        if (!d.caption.empty())
                            font(d.font, where);
                    } else if constexpr (std::is_same_v<D, LabelData> || std::is_same_v<D, TextBoxData>) {
                        font(d.font, where);
                    } else if constexpr (std::is_same_v<D, ListData>) {
                        font(d.font, where);
                        font(d.highlightFont, where);
                        sprite(d.selectorSprite, false, where);
                    } else if constexpr (std::is_same_v<D, ScrollListData>) {
                        font(d.font, where);
                    } else if constexpr (std::is_same_v<D, SpriteData>) {
                        sprite(d.sprite, false, where);
                    } else if constexpr (std::is_same_v<D, CheckBoxData>) {
                        sprite(d.normalSprite, false, where);
                        sprite(d.hoverSprite, true, where);
                        sprite(d.markSprite, false, where);
                    }
                },
                c.data);
        }
    }
}

// The game's own screen classes take their controls from the built data without complaint.
TEST_F(BuiltLayouts, ScreenClassesHookUpTheirControlsWithoutWrongKinds) {
    class Lines : public LogSink {
    public:
        explicit Lines(std::vector<std::u16string>& out) : out_(out) {}
        void Write(const std::u16string& line) override { out_.push_back(line); }

    private:
        std::vector<std::u16string>& out_;
    };
    RegisterNetScreens();
    std::vector<std::u16string> lines;
    Logger::Get().Close();
    Logger::Get().AddSink(std::make_unique<Lines>(lines));
    for (const auto& [id, block] : blocks_) {
        std::unique_ptr<GUILayout> screen = CreateScreen(id, true);
        ASSERT_NE(screen, nullptr) << id;
        std::vector<uint8_t> bytes = EncodeLayoutBlock(block);
        MemoryInBuffer in(bytes.data(), bytes.size());
        BinaryStream stream(in);
        EXPECT_TRUE(screen->LoadFromData(stream)) << id;
        screen->HookUpControls();
        EXPECT_EQ(screen->GetControls().size(), block.controls.size()) << id;
    }
    Logger::Get().Close();
    for (const std::u16string& line : lines)
        EXPECT_EQ(line.find(u"wrong type"), std::u16string::npos) << ToUtf8(line);
}

} // namespace
