// A field's picture from the versus game to the wire and back, and the deal a networked match
// hands to the versus game.
#include "Match/VersusWire.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

TEST(VersusWireTest, AFieldsPictureCrossesTheWireWithinAFewPixels) {
    FieldSnapshot sent;
    sent.blocks = {
        {12, 0, 0, 1, 1, SnapshotKind::kProduct},   {3, 1, 0, 1, 1, SnapshotKind::kPrime},
        {7, 4, 605, 1, 1, SnapshotKind::kPrime},    // the top row
        {30, 2, -20, 1, 1, SnapshotKind::kPrime},   // still rising into view
        {360, 2, 30, 2, 2, SnapshotKind::kProduct}, // between rows, two by two
        {90, -1, 0, 2, 2, SnapshotKind::kCombo},    // the combo block beside the grid
    };
    sent.score = 1234;
    sent.level = 3;
    sent.chain = 2;

    NetMsgFieldSnapshot wire;
    const OwnFieldView view = ToOwnFieldView(sent);
    wire.SetBlocks(view.blocks);
    wire.score = static_cast<uint32_t>(view.score);
    wire.level = static_cast<uint8_t>(view.level);
    wire.combo = static_cast<uint8_t>(view.combo);
    const FieldSnapshot seen = ToFieldSnapshot(wire);

    // Lowest first; heights come back in eighths of a 55-pixel row.
    EXPECT_THAT(seen.blocks, ElementsAre(SnapshotBlock{30, 2, -21, 1, 1, SnapshotKind::kPrime},
                                         SnapshotBlock{12, 0, 0, 1, 1, SnapshotKind::kProduct},
                                         SnapshotBlock{3, 1, 0, 1, 1, SnapshotKind::kPrime},
                                         SnapshotBlock{360, 2, 28, 2, 2, SnapshotKind::kProduct},
                                         SnapshotBlock{7, 4, 605, 1, 1, SnapshotKind::kPrime}));
    EXPECT_EQ(seen.score, 1234u);
    EXPECT_EQ(seen.level, 3);
    EXPECT_EQ(seen.chain, 2u);
}

TEST(VersusWireTest, TheVersusGameIsDealtWhatTheMatchStarted) {
    VersusMatchStart start;
    start.round = 2;
    start.seed = 77;
    start.hostDifficulty = 5;
    start.clientDifficulty = 0;
    start.timeLimitSeconds = 90;
    start.hostName = u"Hanna";
    start.clientName = u"Carl";
    start.localSide = 1;
    const VersusStart game = ToVersusStart(start);
    EXPECT_EQ(game.seed, 77u);
    EXPECT_THAT(game.difficulties, ElementsAre(5, 0));
    EXPECT_EQ(game.timeLimitSeconds, 90u);
    EXPECT_THAT(game.names, ElementsAre(u"Hanna", u"Carl"));
    EXPECT_FLOAT_EQ(game.countdownSeconds, 3.0f);
}

} // namespace
