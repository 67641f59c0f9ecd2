// The build-time check of the data manifests against the IDs the game's code names.
#include "IdCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using assetc::CheckNamedIds;
using assetc::ParseSourceText;

constexpr ResourceId kNamed[] = {
    {105, kResourceFont, "MessageFont"},
    {121, kResourceSprite, "MsgBoxFrame"},
    {127, kResourceMusic, "MenuMusic"},
};

TEST(IdCheck, EveryNamedIdMustBeDeclaredWithItsKindAndName) {
    const std::string agreeing = "# comment\n"
                                 "font   105 MessageFont glyphs=420 face=DejaVuSans.ttf size=19\n"
                                 "image  404 MsgBoxSheet art=msgbox\n"
                                 "sprite 121 MsgBoxFrame image=404 cell=frame\n"
                                 "music  127 MenuMusic song=menu.song\n";
    struct Case {
        const char* what;
        std::string from; // a line of the agreeing manifest...
        std::string to;   // ...replaced by this
        std::string error;
    };
    const Case cases[] = {
        {"agreeing", "", "", ""},
        {"other kind", "music  127", "sound  127",
         "m:5: resource 127 is declared as sound MenuMusic, but "
         "Core/ResourceIds.h names it music MenuMusic"},
        {"other name", "121 MsgBoxFrame", "121 Frame",
         "m:4: resource 121 is declared as sprite Frame, but "
         "Core/ResourceIds.h names it sprite MsgBoxFrame"},
        {"missing", "font   105", "font   106",
         "resource 105 (font MessageFont) is named in "
         "Core/ResourceIds.h but declared by no manifest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = agreeing;
        if (!c.from.empty())
            text.replace(text.find(c.from), c.from.size(), c.to);
        const std::vector<std::string> errors = CheckNamedIds(kNamed, ParseSourceText(text, "m"));
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
        }
    }
}

TEST(IdCheck, TheGamesDataAgreesWithItsCode) {
    EXPECT_EQ(CheckNamedIds(KELVADO_TEST_SOURCE_DIR "/data"), std::vector<std::string>{});
}

} // namespace
