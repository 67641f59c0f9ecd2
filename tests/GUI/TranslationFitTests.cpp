// A longer translation finds room for itself: a caption or label too wide for its place takes the
// smaller font of its face, a centred label stays centred, a label moves left when even the smaller
// font has no room, and a menu list moves back inside the screen. English is drawn as designed.
#include "GUITestSupport.h"

#include "Core/ResourceIds.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUILayout.h"
#include "shared/Translate.h"

#include <memory>

namespace {

using namespace ResourceIds;

class TranslationFitTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        gfx.AddSprite(kButtonSprite, 100, 40);
        gfx.AddFont(kButtonFont, 24, 10);
        gfx.AddFont(kButtonFontSmall, 18, 7);
        gfx.AddFont(kTitleFont, 40, 20);
        gfx.AddFont(kTitleFontSmall, 30, 14);
        gfx.AddFont(kLabelFont, 20, 10);
        gfx.AddFont(kSmallFont, 16, 8);
    }
    void TearDown() override {
        SetLanguage("en", nullptr);
        GUITest::TearDown();
    }
    // Speaks a made-up language with these translations.
    static void Speak(const std::vector<std::pair<std::u16string, std::u16string>>& texts) {
        auto catalogue = std::make_shared<Catalogue>();
        for (const auto& [english, translation] : texts)
            catalogue->Add(english, translation);
        SetLanguage("xx", catalogue);
    }
    void Build(std::vector<ControlRecord> records) {
        LayoutBlock block;
        block.id = 1;
        block.controls = std::move(records);
        layout.BuildFromBlock(block);
    }
    template <typename T> T* Find(std::u16string_view name) {
        return static_cast<T*>(layout.FindControl(name));
    }

    static constexpr uint32_t kButtonSprite = 200;
    GUILayout layout{1};
};

TEST_F(TranslationFitTest, ACaptionTooWideForItsButtonInATranslationTakesTheSmallerFont) {
    // The button is 100 wide: a caption has 92 pixels, 9 letters in the button font.
    struct Case {
        const char* language;
        std::u16string translation;
        uint32_t font;
    } cases[] = {
        {"en", u"", kButtonFont},                      // English as designed, even when too wide
        {"xx", u"Übersicht", kButtonFont},             // 90 wide: fits
        {"xx", u"Statistiken", kButtonFontSmall},      // 110 wide: 77 in the smaller font
        {"xx", u"Spielstatistiken", kButtonFontSmall}, // still too wide: the smallest there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow8(c.translation));
        if (std::string(c.language) == "en")
            SetLanguage("en", nullptr);
        else
            Speak({{u"Statistics!", c.translation}});
        ControlRecord record = ButtonRecord(u"stats", 10, 10, kButtonSprite);
        std::get<ButtonData>(record.data).font = kButtonFont;
        std::get<ButtonData>(record.data).caption = u"Statistics!";
        Build({record});
        auto* button = Find<GUICtrlButton>(u"stats");
        EXPECT_EQ(button->GetCaptionFont(), c.font);
        gfx.drawn.clear();
        button->Draw();
        EXPECT_EQ(gfx.CountDrawn("font " + std::to_string(c.font) + " '"), 1);
    }
}

TEST_F(TranslationFitTest, ALabelCentredAcrossTheScreenStaysCentredOnItsTranslation) {
    // "Hello" in the title font is 100 wide: centred at 462; the other label is not centred.
    Build({LabelRecord(u"heading", 462, 58, u"Hello", kTitleFont),
           LabelRecord(u"left", 100, 300, u"Hello", kTitleFont)});
    auto* heading = Find<GUICtrlLabel>(u"heading");
    auto* left = Find<GUICtrlLabel>(u"left");
    struct Case {
        std::u16string translation;
        uint32_t font;
        int32_t x;
    } cases[] = {
        {u"Hallo Welt", kTitleFont, 412},                // 200 wide
        {std::u16string(60, u'a'), kTitleFontSmall, 92}, // 1200 in the title font, 840 in the smaller
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow8(c.translation));
        Speak({{u"Hello", c.translation}});
        layout.OnLanguageChanged();
        EXPECT_EQ(heading->GetShownFont(), c.font);
        EXPECT_EQ(heading->GetShownX(), c.x);
        EXPECT_EQ(heading->GetRect().x, c.x);
        EXPECT_EQ(left->GetShownX(), 100);
    }
    SetLanguage("en", nullptr);
    layout.OnLanguageChanged();
    EXPECT_EQ(heading->GetShownFont(), kTitleFont);
    EXPECT_EQ(heading->GetShownX(), 462);
}

TEST_F(TranslationFitTest, ALabelWithAControlToItsRightShrinksThenMovesLeft) {
    // The button at 300 leaves the label at 100 a room of 192 pixels (8 kept free before it).
    struct Case {
        std::u16string translation;
        uint32_t font;
        int32_t x;
    } cases[] = {
        {std::u16string(19, u'a'), kLabelFont, 100}, // 190 wide
        {std::u16string(20, u'a'), kSmallFont, 100}, // 200 wide, 160 in the smaller font
        {std::u16string(25, u'a'), kSmallFont, 92},  // 200 in the smaller font: 8 to the left
        {std::u16string(60, u'a'), kSmallFont, 0},   // no further left than the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow8(c.translation));
        Speak({{u"Name", c.translation}});
        Build({LabelRecord(u"name", 100, 100, u"Name", kLabelFont),
               ButtonRecord(u"next", 300, 95, kButtonSprite)});
        auto* label = Find<GUICtrlLabel>(u"name");
        EXPECT_EQ(label->GetShownFont(), c.font);
        EXPECT_EQ(label->GetShownX(), c.x);
    }
    // A control on another line takes no room.
    Speak({{u"Name", std::u16string(30, u'a')}});
    Build({LabelRecord(u"name", 100, 100, u"Name", kLabelFont),
           ButtonRecord(u"below", 300, 160, kButtonSprite)});
    EXPECT_EQ(Find<GUICtrlLabel>(u"name")->GetShownFont(), kLabelFont);
}

TEST_F(TranslationFitTest, AMenuListPastTheRightEdgeMovesBackInsideInATranslation) {
    ListData data;
    data.items = {u"Play", u"Exit"};
    data.font = kLabelFont;
    auto build = [&] {
        Build({{{u"menu", 900, 100, false}, data}});
        return Find<GUICtrlList>(u"menu")->GetRect().x;
    };
    // English stays where it was put, even past the edge.
    data.items = {u"Play", std::u16string(20, u'E')};
    EXPECT_EQ(build(), 900);
    Speak({{u"Play", u"Spielen"}, {u"Exit", std::u16string(20, u'B')}});
    data.items = {u"Play", u"Exit"};
    EXPECT_EQ(build(), 1024 - 200);
    Speak({{u"Play", u"Spielen"}, {u"Exit", u"Ende"}});
    EXPECT_EQ(build(), 900);
}

} // namespace
