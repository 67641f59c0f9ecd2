// The protocol's bytes: every payload as it travels, each kind's length rule, and what the
// manager does with frames it cannot use.
#include "NetTestSupport.h"

#include "Net/NetFrameReader.h"
#include "Net/NetMessages.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketConnectionBase.h"

#include "shared/TextConv.h"

#include <gmock/gmock.h>

using ::testing::ElementsAreArray;

namespace {

std::unique_ptr<NetMsg> Parse(const std::vector<uint8_t>& frame) {
    MemoryInBuffer in(frame.data(), frame.size());
    return NetworkMgr::Instance().CreateMessage(in, 0, 0);
}

class NetMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNetMessages();
        NetLog::Get().Clear();
    }
};

// Every kind as it travels: the payload it writes, the message read back from those bytes (which
// writes them again), how much of the payload a TCP stream needs before the frame's length is
// known, and a send buffer one byte short refusing it.
TEST_F(NetMessageTest, PayloadsTravelBigEndianWithStringsAsCountedUnits) {
    NetMsgGameRunning running;
    running.port = 55231;
    running.gameType = 1;
    running.difficulty = 3;
    running.hostName = u"Ann";
    NetMsgPlayerInfo emptyReady;
    emptyReady.difficulty = 7;
    emptyReady.ready = true;
    NetMsgPlayerInfo named;
    named.name = u"\u00E9\U0001F600"; // a surrogate pair travels as two units
    named.difficulty = 0;
    NetMsgGameClosed closed;
    closed.port = 0x1234;
    NetMsgGameInfo info;
    info.gameType = 0x1002;
    info.difficulty = 9;
    NetMsgStartGameResponse yes;
    yes.ready = true;
    NetMsgStartGameResponse no;
    NetMsgSendMeYourInfo sendInfo;
    NetMsgStartGameQuery query;
    NetMsgMatchHello hello;
    NetMsgMatchStart start;
    start.round = 1;
    start.seed = 0x12345678;
    start.hostDifficulty = 3;
    start.clientDifficulty = 5;
    start.timeLimitSeconds = 120;
    start.countdownMs = 3000;
    NetMsgFieldSnapshot snapshot;
    snapshot.round = 2;
    snapshot.sequence = 7;
    snapshot.score = 258;
    snapshot.level = 4;
    snapshot.combo = 3;
    snapshot.pendingRows = 1;
    snapshot.SetBlocks({{0x0123, 2, 1, 2, true, 1.5f}});
    NetMsgAttack attack;
    attack.round = 1;
    attack.sequence = 3;
    NetMsgAttackAck ack;
    ack.round = 1;
    ack.sequence = 0x0102;
    NetMsgMatchEnd end;
    end.round = 1;
    end.reason = 1;
    end.winner = 0;
    end.who = 1;
    end.score = 500;
    end.productsCleared = 12;
    end.mistakes = 2;
    end.attacksSent = 3;
    end.attacksReceived = 1;
    NetMsgRematch rematch;
    rematch.round = 1;
    NetMsgChat chat;
    chat.text = u"Hi";
    NetMsgTimeLimit timeLimit;
    timeLimit.seconds = 300;

    struct Case {
        const NetMsg* message;
        std::vector<uint8_t> payload;
        size_t lengthKnownAfter; // payload bytes a stream needs before the frame's length is known
    };
    const Case cases[] = {
        {&running, {0xD7, 0xBF, 0x00, 0x01, 0x03, 0x00, 0x03, 0x00, 0x41, 0x00, 0x6E, 0x00, 0x6E}, 7},
        {&emptyReady, {0x00, 0x00, 0x07, 0x01}, 2},
        {&named, {0x00, 0x03, 0x00, 0xE9, 0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x00}, 2},
        {&closed, {0x12, 0x34}, 0},
        {&info, {0x10, 0x02, 0x09}, 0},
        {&yes, {0x01}, 0},
        {&no, {0x00}, 0},
        {&sendInfo, {}, 0},
        {&query, {}, 0},
        {&hello, {0x00, 0x02}, 0},
        {&start, {0x00, 0x01, 0x12, 0x34, 0x56, 0x78, 0x03, 0x05, 0x00, 0x78, 0x0B, 0xB8}, 0},
        {&snapshot,
         {0x00, 0x02, 0x00, 0x07, 0x00, 0x00, 0x01, 0x02, 0x04, 0x03, 0x01, 0x00, 0x04, 0x01, 0x23, 0xA2,
          0x14},
         13},
        {&attack, {0x00, 0x01, 0x00, 0x03}, 0},
        {&ack, {0x00, 0x01, 0x01, 0x02}, 0},
        {&end,
         {0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0xF4, 0x00, 0x0C, 0x00, 0x02, 0x00, 0x03, 0x00,
          0x01},
         0},
        {&rematch, {0x00, 0x01, 0x01}, 0},
        {&chat, {0x00, 0x02, 0x00, 0x48, 0x00, 0x69}, 2},
        {&timeLimit, {0x01, 0x2C}, 0},
    };
    NetworkMgr& manager = NetworkMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "id " << c.message->GetID() << ", " << c.payload.size() << " bytes");
        EXPECT_THAT(PayloadOf(*c.message), ElementsAreArray(c.payload));

        const std::vector<uint8_t> frame = Frame(c.message->GetID(), c.payload);
        auto back = Parse(frame);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetID(), c.message->GetID());
        EXPECT_THAT(PayloadOf(*back), ElementsAreArray(c.payload));

        for (size_t arrived = NetworkMgr::kFrameHeaderSize; arrived <= frame.size(); ++arrived) {
            const NetPayloadLength length = manager.MeasureFrame(frame.data(), arrived);
            if (arrived < NetworkMgr::kFrameHeaderSize + c.lengthKnownAfter) {
                EXPECT_EQ(length.kind, NetPayloadLength::kNeedMore) << arrived;
            } else {
                EXPECT_EQ(length.kind, NetPayloadLength::kComplete) << arrived;
                EXPECT_EQ(length.length, frame.size()) << arrived;
            }
        }

        if (!c.payload.empty()) {
            std::vector<uint8_t> room(c.payload.size() - 1);
            MemoryOutBuffer out(room.data(), room.size());
            EXPECT_THROW(c.message->Write(out), BufferOverflowError);
        }
    }
    EXPECT_FALSE(NetLog::Get().Contains(u"Bad network data"));
    const std::vector<uint8_t> frame = FrameOf(running);
    ASSERT_EQ(frame.size(), 17u);
    EXPECT_THAT(std::vector<uint8_t>(frame.begin(), frame.begin() + 4), ElementsAreArray({0, 0, 0, 0}));
}

TEST_F(NetMessageTest, EveryKindReadsBackWhatItWrote) {
    NetMsgGameRunning running;
    running.port = 55300;
    running.gameType = 0x2001;
    running.difficulty = 9;
    running.hostName = u"Zo\u00EB";
    auto back = Parse(FrameOf(running));
    auto* r = dynamic_cast<NetMsgGameRunning*>(back.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->port, 55300);
    EXPECT_EQ(r->gameType, 0x2001);
    EXPECT_EQ(r->difficulty, 9);
    EXPECT_EQ(r->hostName, u"Zo\u00EB");

    NetMsgPlayerInfo player;
    player.name = u"Bert";
    player.difficulty = 4;
    player.ready = true;
    back = Parse(FrameOf(player));
    auto* p = dynamic_cast<NetMsgPlayerInfo*>(back.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, u"Bert");
    EXPECT_EQ(p->difficulty, 4);
    EXPECT_TRUE(p->ready);

    for (uint16_t id : {kNetMsgSendMeYourInfo, kNetMsgStartGameQuery}) {
        back = Parse(Frame(id, {}));
        ASSERT_TRUE(back) << id;
        EXPECT_EQ(back->GetID(), id);
    }
    EXPECT_FALSE(NetLog::Get().Contains(u"Bad network data"));
}

// Each kind's factory refuses payload lengths outside its range without a word; within the
// range, a payload shorter than its fields is bad data, which the manager logs, and bytes after
// the fields are ignored.
TEST_F(NetMessageTest, FactoriesRefuseLengthsOutsideTheirRangeSilently) {
    enum Outcome { kMessage, kSilent, kLogged };
    struct Case {
        uint16_t id;
        std::vector<uint8_t> payload;
        Outcome outcome;
    };
    const Case cases[] = {
        {kNetMsgGameRunning, {0, 1, 0, 1, 3}, kSilent},
        {kNetMsgGameRunning, {0, 1, 0, 1, 3, 0}, kLogged},
        {kNetMsgGameRunning, {0, 1, 0, 1, 3, 0, 0}, kMessage},
        {kNetMsgGameRunning, {0, 1, 0, 1, 3, 0, 0, 0xEE}, kMessage},
        {kNetMsgGameClosed, {0}, kSilent},
        {kNetMsgGameClosed, {0, 1}, kMessage},
        {kNetMsgGameClosed, {0, 1, 0xEE}, kMessage},
        {kNetMsgSendMeYourInfo, {}, kMessage},
        {kNetMsgSendMeYourInfo, {0}, kSilent},
        {kNetMsgPlayerInfo, {0, 0, 1}, kSilent},
        {kNetMsgPlayerInfo, {0, 0, 1, 0}, kMessage},
        {kNetMsgPlayerInfo, {0x00, 0x05, 0x00, 0x41}, kLogged},
        {kNetMsgPlayerInfo, {0x00, 0x01, 0x00, 0x41, 2}, kLogged},
        {kNetMsgPlayerInfo, {0, 0, 1, 0, 0xEE}, kMessage},
        {kNetMsgGameInfo, {0, 1}, kSilent},
        {kNetMsgGameInfo, {0, 1, 2}, kMessage},
        {kNetMsgGameInfo, {0, 1, 2, 0xEE}, kMessage},
        {kNetMsgStartGameQuery, {}, kMessage},
        {kNetMsgStartGameQuery, {1}, kSilent},
        {kNetMsgStartGameResponse, {}, kSilent},
        {kNetMsgStartGameResponse, {0x02}, kMessage},
        {kNetMsgStartGameResponse, {0x01, 0xEE}, kMessage},
        {kNetMsgMatchHello, {1}, kSilent},
        {kNetMsgMatchHello, {0, 1}, kMessage},
        {kNetMsgMatchStart, {0, 1, 0, 0, 0, 1, 2, 3, 0, 0, 0}, kSilent},
        {kNetMsgMatchStart, {0, 1, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0}, kMessage},
        {kNetMsgFieldSnapshot, {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, kSilent},
        {kNetMsgFieldSnapshot, {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kMessage},
        {kNetMsgFieldSnapshot, {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 2}, kLogged},
        {kNetMsgAttack, {0, 1, 0}, kSilent},
        {kNetMsgAttack, {0, 1, 0, 1}, kMessage},
        {kNetMsgAttackAck, {0, 1, 0}, kSilent},
        {kNetMsgMatchEnd, std::vector<uint8_t>(16, 0), kSilent},
        {kNetMsgMatchEnd, std::vector<uint8_t>(17, 0), kMessage},
        {kNetMsgRematch, {0, 1}, kSilent},
        {kNetMsgRematch, {0, 1, 2}, kMessage},
        {kNetMsgChat, {0}, kSilent},
        {kNetMsgChat, {0, 0}, kMessage},
        {kNetMsgChat, {0, 5, 0, 0x41}, kLogged},
        {kNetMsgTimeLimit, {1}, kSilent},
        {kNetMsgTimeLimit, {0, 120}, kMessage},
        {kNetMsgKindCount, {}, kSilent},
        {0xFFFF, {1, 2, 3}, kSilent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << ", " << c.payload.size() << " bytes");
        NetLog::Get().Clear();
        auto message = Parse(Frame(c.id, c.payload));
        EXPECT_EQ(message != nullptr, c.outcome == kMessage);
        EXPECT_EQ(NetLog::Get().Count(u"Bad network data received."), c.outcome == kLogged ? 1 : 0);
    }
}

TEST_F(NetMessageTest, AReadyByteOtherThanOneStillMeansReady) {
    auto message = Parse(Frame(kNetMsgStartGameResponse, {0x02}));
    auto* answer = dynamic_cast<NetMsgStartGameResponse*>(message.get());
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ready);
}

TEST_F(NetMessageTest, FramesShorterThanTheHeaderAreDroppedSilently) {
    for (size_t length = 0; length < 4; ++length) {
        std::vector<uint8_t> frame(length, 0);
        EXPECT_FALSE(Parse(frame)) << length;
    }
    EXPECT_FALSE(NetLog::Get().Contains(u"Bad network data"));
}

TEST_F(NetMessageTest, AStringThatDoesNotFitWritesNothing) {
    std::vector<uint8_t> bytes(9, 0xAA);
    MemoryOutBuffer out(bytes.data(), bytes.size());
    NetWire::WriteU16(out, 7);
    EXPECT_THROW(NetWire::WriteString(out, u"four"), BufferOverflowError); // needs 10 bytes, 7 left
    EXPECT_EQ(out.position, 2u);
    EXPECT_EQ(bytes[2], 0xAA);
}

TEST_F(NetMessageTest, RegisteringAnIdentifierAgainIsLoggedAndTheNewKindWins) {
    struct Scratch {
        static std::unique_ptr<NetMsg> Refuse(MemoryInBuffer&) { return nullptr; }
    };
    NetworkMgr& manager = NetworkMgr::Instance();
    manager.RegisterMessage(kNetMsgStartGameQuery, &Scratch::Refuse, &NetMsgStartGameQuery::Measure);
    EXPECT_EQ(NetLog::Get().Count(u"Message ID already registered a creation funcion."), 1);
    EXPECT_FALSE(Parse(Frame(kNetMsgStartGameQuery, {})));
    manager.RegisterMessage(kNetMsgStartGameQuery, &NetMsgStartGameQuery::Create,
                            &NetMsgStartGameQuery::Measure);
    EXPECT_TRUE(Parse(Frame(kNetMsgStartGameQuery, {})));
    // Entering the network screens again registers nothing twice.
    NetLog::Get().Clear();
    RegisterNetMessages();
    EXPECT_FALSE(NetLog::Get().Contains(u"already registered"));
}

TEST_F(NetMessageTest, BadDataIsLoggedAtMostTenTimesAWindowAndTheRestCounted) {
    NetworkMgr& manager = NetworkMgr::Instance();
    for (int i = 0; i < 25; ++i)
        manager.ReportBadData();
    EXPECT_LE(NetLog::Get().Count(u"Bad network data received."), 10);
    EXPECT_GE(NetLog::Get().Count(u"Bad network data received."), 1);
}

// A TCP read may hold several frames or part of one.
TEST_F(NetMessageTest, TheFrameReaderCutsAStreamAtEveryBoundary) {
    NetMsgPlayerInfo info;
    info.name = u"Cara";
    info.difficulty = 5;
    std::vector<uint8_t> stream = Frame(kNetMsgStartGameQuery, {});
    const std::vector<uint8_t> second = FrameOf(info);
    stream.insert(stream.end(), second.begin(), second.end());
    const std::vector<uint8_t> third = Frame(kNetMsgSendMeYourInfo, {});
    stream.insert(stream.end(), third.begin(), third.end());

    // Every way of cutting the stream in two gives the same three messages.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        NetFrameReader reader;
        NetMsgList received;
        ASSERT_TRUE(reader.Append(stream.data(), cut, received));
        ASSERT_TRUE(reader.Append(stream.data() + cut, stream.size() - cut, received));
        ASSERT_EQ(received.size(), 3u);
        EXPECT_EQ(received[0]->GetID(), kNetMsgStartGameQuery);
        auto* back = dynamic_cast<NetMsgPlayerInfo*>(received[1].get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name, u"Cara");
        EXPECT_EQ(received[2]->GetID(), kNetMsgSendMeYourInfo);
        EXPECT_EQ(reader.Waiting(), 0u);
    }
}

TEST_F(NetMessageTest, TheFrameReaderGivesUpOnBytesThatCanNeverBeAFrame) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"unknown kind", {0, 0, 0, kNetMsgKindCount}},
        {"name longer than any frame", {0, 0, 0, 3, 0x02, 0x00}},
        {"valid frame, then an unknown kind", {0, 0, 0, 2, 0, 0, 0x7F, 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetFrameReader reader;
        NetMsgList received;
        EXPECT_FALSE(reader.Append(c.bytes.data(), c.bytes.size(), received));
    }
}

// A snapshot's blocks are what the opponent's view draws: whatever the bytes say, a block stands
// inside the field it is drawn in.
TEST(NetFieldSnapshot, BlocksTravelInFourBytesAndAreKeptInsideTheField) {
    // Lowest first, as they are sent.
    const std::vector<FieldViewBlock> sent = {{2, 3, 1, 1, false, -0.5f},
                                              {7, 0, 1, 1, false, 0},
                                              {360, 1, 2, 2, true, 3.25f},
                                              {42, 4, 1, 1, true, 9}};
    NetMsgFieldSnapshot snapshot;
    snapshot.SetBlocks(sent);
    EXPECT_EQ(snapshot.blocks.size(), 16u);
    EXPECT_EQ(snapshot.Blocks(5, 10), sent);

    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<FieldViewBlock> shown; // in a field of 5 columns and 10 rows
    };
    const Case cases[] = {
        {{0, 9, 5, 8}, {}},                                     // column 5 of 0..4
        {{0, 9, 7 | 3 << 3, 8}, {}},                            // column 7, four wide
        {{0, 9, 3 | 3 << 3, 8}, {{9, 3, 2, 1, false, 0}}},      // four wide from column 3
        {{0, 9, 0 | 3 << 5, 255}, {{9, 0, 1, 4, false, 6}}},    // far above the top edge
        {{0xFF, 0xFF, 0x80, 0}, {{0xFFFF, 0, 1, 1, true, -1}}}, // the rising row
        {{0, 9, 1, 16, 0xEE, 0xEE}, {{9, 1, 1, 1, false, 1}}},  // a trailing part
    };
    for (const Case& c : cases) {
        NetMsgFieldSnapshot hostile;
        hostile.blocks = c.bytes;
        EXPECT_EQ(hostile.Blocks(5, 10), c.shown) << c.bytes.size() << " bytes, first " << int(c.bytes[2]);
    }

    // More blocks than a frame holds: the lowest ones are kept, and a frame still fits.
    std::vector<FieldViewBlock> tower;
    for (int i = 0; i < 100; ++i)
        tower.push_back(
            {static_cast<uint16_t>(i), static_cast<uint8_t>(i % 5), 1, 1, false, 24.0f - i * 0.25f});
    snapshot.SetBlocks(tower);
    const std::vector<FieldViewBlock> kept = snapshot.Blocks(5, 32);
    ASSERT_EQ(kept.size(), NetMsgFieldSnapshot::kMaxBlocks);
    EXPECT_EQ(kept.front().value, 99);
    EXPECT_FLOAT_EQ(kept.back().row, 24.0f - 20 * 0.25f);
    EXPECT_LE(4 + snapshot.PayloadSize(), SocketConnectionBase::kFrameCapacity);
}

TEST(NetNames, ChatLinesAreCleanedLikeNamesAndCutAt120Units) {
    struct Case {
        std::u16string in;
        std::u16string shown;
    };
    const Case cases[] = {
        {u"Good game!", u"Good game!"},
        {u"  gg\r\n", u"gg"},
        {u"\u202Eoops\u0007", u"oops"},
        {u"\u3164\u200B ", u""},
        {std::u16string(130, u'x'), std::u16string(120, u'x')},
        {std::u16string(119, u'x') + u"\U0001F600", std::u16string(119, u'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SanitizeChat(c.in), c.shown) << ToUtf8(c.in);
}

TEST(NetNames, NamesFromTheNetworkAreCutAndCleanedBeforeTheyAreShown) {
    struct Case {
        std::u16string in;
        std::u16string shown;
    };
    const Case cases[] = {
        {u"Ann", u"Ann"},
        {u"A\nn\t\u0007n\u0085", u"Ann"},
        {u"\u202Enna", u"nna"},
        {u"x\xD800y", u"xy"},
        {u"\xDC00z", u"z"},
        {u"\U0001F600", u"\U0001F600"},
        {u"", u"Unknown"},
        {u"\r\n", u"Unknown"},
        {std::u16string(40, u'a'), std::u16string(32, u'a')},
        {std::u16string(31, u'a') + u"\U0001F600", std::u16string(31, u'a')},
        // Characters that draw nothing: a name of them would show blank.
        {u"\u3164", u"Unknown"},
        {u"\u3164\u3164E\u200Dv\u00ADe\uFE0F\u2060", u"Eve"},
        {u"\u115F\u1160\uFFA0\u034F", u"Unknown"},
        {u"Z\U000E0041\U000E007Fo", u"Zo"},
        {u"  Ann \u00A0", u"Ann"},
        {u"\u3000 \u00A0", u"Unknown"},
        {u"Zo\u00EB", u"Zo\u00EB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SanitizeNetName(c.in), c.shown) << ToUtf8(c.in);
}

} // namespace
