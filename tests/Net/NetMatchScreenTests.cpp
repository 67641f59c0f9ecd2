// A networked match between two rooms over the loopback: the host's screens are the GUI
// manager's, the other player's run beside them in the same process. The match starts on both
// sides from the room, a real clear on one field sends a row that lands on the other, a forfeit
// ends it on both, the results' chat goes both ways, a rematch deals round 2 on both, and Leave
// brings both players back to their room, which works again.
#include "NetScreenTestSupport.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUICtrlTextBox.h"
#include "Net/NetMessages.h"
#include "NetScreens/GUILayoutPreNetGame.h"
#include "NetScreens/NetMatchDriver.h"
#include "Rules/GameFieldMult.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"
#include "Screens/GUILayoutVersus.h"
#include "Screens/ScreenGameServices.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <cstdlib>

#include <gmock/gmock.h>

namespace {

class NetMatchTest : public NetScreenTest {
protected:
    void SetUp() override {
        NetScreenTest::SetUp();
        SetProgramDirectoryForTesting(FromUtf8(std::string(std::getenv("KELVADO_BIN_DIR")) + "/"));
        ResetProductTable();
        GameMgr::Get().SetPorts(services.Ports());
        versus = Install(std::make_unique<GUILayoutVersus>(), VersusRecords());
        otherVersus = std::make_unique<GUILayoutVersus>();
        LayoutBlock block;
        block.id = otherVersus->GetId();
        block.controls = VersusRecords();
        otherVersus->BuildFromBlock(block);
        otherVersus->HookUpControls();
        // The host's match plays on the GUI manager's screens, the other player's on its own,
        // switched as the manager would at the end of a frame.
        GUILayoutPreNetGame::SetVersusGameStarter(
            [this](GUILayoutPreNetGame& room, const VersusMatchStart& start) {
                if (&room != client.get())
                    return PlayNetworkMatch(room, start);
                return PlayNetworkMatchOn(
                    room, *otherVersus, start, [this] { clientNext = otherVersus.get(); },
                    [this] { clientNext = client.get(); });
            });
    }
    void TearDown() override {
        GUILayoutPreNetGame::SetVersusGameStarter(nullptr);
        otherVersus->EndNetMatch();
        versus->EndNetMatch();
        services.CloseAllBoxes();
        client.reset();
        otherVersus.reset();
        NetScreenTest::TearDown();
        GameMgr::Get().SetPorts({});
    }
    static ControlRecord ChatBoxRecord() {
        return {{u"chat_box", 150, 440, false}, ScrollListData{{}, kSmallFont, kSmallFont, 620, 150}};
    }
    static std::vector<ControlRecord> VersusRecords() {
        std::vector<ControlRecord> records;
        for (const char16_t* name :
             {u"left_player_label", u"right_player_label", u"left_attacks_label", u"right_attacks_label",
              u"left_warning_label", u"right_warning_label", u"countdown_label", u"result_label",
              u"net_status_label", u"right_score_label"})
            records.push_back(LabelRecord(name, 10, 10, u"", kSmallFont));
        records.push_back(ButtonRecord(u"rematch_button", 480, 520, kSprite));
        records.push_back(ButtonRecord(u"leave_button", 480, 620, kSprite));
        records.push_back(ChatBoxRecord());
        records.push_back(TextBoxRecord(u"chat_entry_field", 150, 600, kFont, 470));
        return records;
    }

    // Hanna hosts, Carl joins; both rooms know each other.
    void MeetInTheRoom() {
        SetPlayer(std::pair{u"Hanna", 4});
        preGame->SetHosting(true);
        gui.SwitchToLayout(GUILayoutPreNetGame::kLayoutId);
        NextFrame();
        const uint16_t port = preGame->Connection()->BoundPort();
        SetPlayer(std::pair{u"Carl", 1});
        client = MakeOtherPreGame();
        clientShown = client.get();
        client->SetJoined(ConnectedTo(port), u"Hanna", true);
        client->Enter();
        ASSERT_TRUE(
            Until([&] { return preGame->OpponentName() == u"Carl" && client->OpponentName() == u"Hanna"; }));
    }
    // Both ready, the host presses Play: both show their versus screen.
    void StartMatch() {
        client->PressReadyPlay();
        ASSERT_TRUE(Until([&] { return preGame->OpponentReady(); }));
        preGame->PressReadyPlay();
        ASSERT_TRUE(
            Until([&] { return gui.GetCurrentLayout() == versus && clientShown == otherVersus.get(); }));
    }
    // One frame on both computers.
    void Both(float seconds = 0.02f) {
        gui.Update(seconds);
        clientShown->Update(seconds);
        if (clientNext) {
            clientShown->Leave();
            clientNext->Enter();
            clientShown = std::exchange(clientNext, nullptr);
        }
    }
    bool Until(const std::function<bool()>& condition, float frame = 0.02f) {
        return WaitUntil(condition, std::chrono::seconds(5), [&] { Both(frame); });
    }
    static std::u16string Label(GUILayout* screen, std::u16string_view name) {
        return static_cast<GUICtrlLabel*>(screen->FindControl(name))->GetText();
    }
    static std::vector<std::u16string> ChatLines(GUILayout* screen) {
        auto* box = static_cast<GUICtrlScrollList*>(screen->FindControl(u"chat_box"));
        std::vector<std::u16string> lines;
        for (int32_t i = 0; box && i < box->GetItemCount(); ++i)
            lines.push_back(box->GetItemText(i));
        return lines;
    }
    // The bottom row of a field, left to right (value, whether it is a product); the stack stops
    // rising so that only what the test does changes it.
    static void Script(GameFieldMult& field, const std::vector<std::pair<int32_t, bool>>& bottomRow) {
        field.Clear();
        for (size_t c = 0; c < bottomRow.size(); ++c) {
            auto block = std::make_unique<GameFieldBlockProduct>(bottomRow[c].first, bottomRow[c].second);
            block->column = static_cast<int32_t>(c);
            field.PlaceBlock(std::move(block));
        }
        field.rowOffset = -1.0e9f;
    }
    GameFieldMult& HostField() { return *versus->Match()->Logic(0)->field; }
    GameFieldMult& ClientField() { return *otherVersus->Match()->Logic(1)->field; }

    ScreenGameServices services;
    GUILayoutVersus* versus = nullptr;
    std::unique_ptr<GUILayoutVersus> otherVersus;
    std::unique_ptr<GUILayoutPreNetGame> client;
    GUILayout* clientShown = nullptr;
    GUILayout* clientNext = nullptr;
};

} // namespace

TEST_F(NetMatchTest, AMatchStartsOnBothSidesAnAttackLandsAForfeitEndsItAndRematchAndLeaveWork) {
    MeetInTheRoom();
    StartMatch();
    VersusGame* host = versus->Match();
    VersusGame* guest = otherVersus->Match();
    ASSERT_TRUE(host && guest);
    EXPECT_TRUE(host->IsLocal(0) && !host->IsLocal(1));
    EXPECT_TRUE(guest->IsLocal(1) && !guest->IsLocal(0));
    EXPECT_EQ(host->Start().seed, guest->Start().seed);
    EXPECT_EQ(guest->Start().names, (std::array<std::u16string, 2>{u"Hanna", u"Carl"}));
    EXPECT_EQ(guest->Start().difficulties, (std::array<int32_t, 2>{4, 1}));
    EXPECT_EQ(Label(otherVersus.get(), u"countdown_label"), u"3");

    // Both play once the countdown ran, and each sees the other's picture and name.
    float waited = 0;
    ASSERT_TRUE(Until([&] {
        waited += 0.02f;
        return host->Referee().IsPlaying() && guest->Referee().IsPlaying();
    }));
    EXPECT_LE(waited, 3.2f);
    ASSERT_TRUE(
        Until([&] { return !guest->Snapshot(0).blocks.empty() && !host->Snapshot(1).blocks.empty(); }));
    EXPECT_EQ(Label(versus, u"right_player_label"), u"Carl");
    EXPECT_EQ(Label(versus, u"right_score_label"), u"Score 0");

    // 24 = 2 x 2 x 2 x 3 cleared by mouse on the host's field: four factors send a row, which
    // Carl is warned of and which then lands on his field, once.
    Script(ClientField(), {{5, false}, {7, false}});
    Script(HostField(), {{2, false}, {2, false}, {2, false}, {3, false}, {24, true}});
    const Rect r = HostField().rect;
    for (int c = 0; c < 5; ++c) {
        gui.SetMousePos(r.x + c * kBlockPixels + 27, r.y + r.height - 27);
        gui.PostMouseDown(0);
        gui.PostMouseUp(0);
        Both();
    }
    ASSERT_TRUE(
        Until([&] { return Label(otherVersus.get(), u"right_warning_label") == u"A row is coming!"; }));
    EXPECT_EQ(ClientField().Blocks().size(), 2u);
    ASSERT_TRUE(Until([&] { return ClientField().Blocks().size() > 2; }));
    EXPECT_EQ(Label(otherVersus.get(), u"right_warning_label"), u"");
    ClientField().rowOffset = -1.0e9f; // the stack stays where the row put it
    const size_t afterOneRow = ClientField().Blocks().size();
    for (int i = 0; i < 100; ++i)
        Both(); // two seconds: the attack is repeated until acknowledged, and applied once
    EXPECT_EQ(ClientField().Blocks().size(), afterOneRow);
    EXPECT_EQ(Label(otherVersus.get(), u"right_attacks_label"), u"Sent 0\nReceived 1");
    EXPECT_EQ(Label(versus, u"left_attacks_label"), u"Sent 1\nReceived 0");

    // Carl leaves the match (Escape, then Yes): both see Hanna win because Carl left.
    otherVersus->AnswerWhoLeaves(0);
    ASSERT_TRUE(Until([&] { return host->IsFinished() && guest->IsFinished(); }));
    for (VersusGame* game : {host, guest}) {
        EXPECT_EQ(game->Referee().Outcome().winner, 0);
        EXPECT_EQ(game->Referee().Outcome().reason, VersusEnd::kLeft);
        EXPECT_EQ(game->Referee().Outcome().who, 1);
    }
    EXPECT_EQ(Label(versus, u"result_label"), Label(otherVersus.get(), u"result_label"));
    EXPECT_TRUE(versus->FindControl(u"rematch_button")->visible);

    // The results' chat: Hanna types and sends with Enter, Carl sees it.
    auto* entry = static_cast<GUICtrlTextBox*>(versus->FindControl(u"chat_entry_field"));
    ASSERT_TRUE(entry->visible);
    versus->SetFocus(entry);
    for (char16_t c : std::u16string_view(u"Good game"))
        gui.PostKeyChar(c);
    gui.PostKeyDown(VirtualKey::kReturn);
    Both();
    EXPECT_EQ(entry->GetText(), u"");
    ASSERT_TRUE(Until(
        [&] { return ChatLines(otherVersus.get()) == std::vector<std::u16string>{u"Hanna: Good game"}; }));

    // Rematch: one press waits for the other; with both, round 2 is dealt on both from a new seed.
    const uint32_t firstSeed = host->Start().seed;
    versus->Rematch();
    Both();
    EXPECT_EQ(Label(versus, u"net_status_label"), NetMatchDriver::kWaiting);
    EXPECT_FALSE(versus->FindControl(u"rematch_button")->visible);
    ASSERT_TRUE(Until(
        [&] { return Label(otherVersus.get(), u"net_status_label") == u"Hanna would like a rematch."; }));
    EXPECT_TRUE(host->IsFinished());
    otherVersus->Rematch();
    ASSERT_TRUE(Until([&] { return !host->IsFinished() && !guest->IsFinished(); }));
    EXPECT_EQ(host->Start().seed, guest->Start().seed);
    EXPECT_NE(host->Start().seed, firstSeed);
    EXPECT_EQ(host->Referee().GetPhase(), VersusReferee::Phase::kCountdown);
    ASSERT_TRUE(Until([&] { return host->Referee().IsPlaying() && guest->Referee().IsPlaying(); }));

    // Hanna leaves this match (she loses it), then leaves the results: both are back in the room,
    // and Carl is told that she went.
    versus->AnswerWhoLeaves(0);
    ASSERT_TRUE(Until([&] { return host->IsFinished() && guest->IsFinished(); }));
    EXPECT_EQ(guest->Referee().Outcome().winner, 1);
    versus->LeaveMatch();
    ASSERT_TRUE(Until([&] { return gui.GetCurrentLayout() == preGame && clientShown == client.get(); }));
    EXPECT_EQ(versus->Match(), nullptr);
    // The results' chat goes on in the room.
    EXPECT_THAT(ChatLines(client.get()),
                ::testing::ElementsAre(u"Hanna: Good game", u"Hanna went back to the room."));
    EXPECT_THAT(ChatLines(preGame), ::testing::ElementsAre(u"Hanna: Good game"));

    // The room works again: ready, chat and the next match.
    client->PressReadyPlay();
    ASSERT_TRUE(Until([&] { return preGame->OpponentReady(); }));
    auto* clientEntry = static_cast<GUICtrlTextBox*>(client->FindControl(u"chat_entry_field"));
    clientEntry->SetText(u"Again?", false);
    client->SendChat();
    ASSERT_TRUE(Until([&] {
        const std::vector<std::u16string> lines = ChatLines(preGame);
        return !lines.empty() && lines.back() == u"Carl: Again?";
    }));
    preGame->PressReadyPlay();
    ASSERT_TRUE(Until([&] { return gui.GetCurrentLayout() == versus && clientShown == otherVersus.get(); }));
    ASSERT_NE(versus->Match(), nullptr);
    EXPECT_EQ(versus->Match()->Start().seed, otherVersus->Match()->Start().seed);
}

// A match that ends because one computer is gone: its player closed the window (the versus
// screen is left while the match runs), or the connection broke. The player left behind sees who
// won and why, and Leave takes them back to a room that works: the host's waits for a player again.
TEST_F(NetMatchTest, AClosedWindowOrALostConnectionEndsTheMatchForThePlayerLeft) {
    struct Case {
        const char* what;
        std::function<void()> act;
        VersusEnd reason;
        std::u16string_view hostStatus; // the line about the other player on the host's results
    };
    const Case cases[] = {
        {"the other player closes the window", [this] { otherVersus->Leave(); }, VersusEnd::kWindowClosed,
         u""},
        {"the connection breaks", [this] { client->Connection()->Close(); }, VersusEnd::kConnectionLost,
         NetMatchDriver::kConnectionLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeetInTheRoom();
        StartMatch();
        VersusGame* host = versus->Match();
        ASSERT_TRUE(Until([&] { return host->Referee().IsPlaying(); }));
        c.act();
        ASSERT_TRUE(Until([&] { return host->IsFinished(); }));
        EXPECT_EQ(host->Referee().Outcome().winner, 0);
        EXPECT_EQ(host->Referee().Outcome().reason, c.reason);
        EXPECT_EQ(host->Referee().Outcome().who, 1);
        EXPECT_EQ(Label(versus, u"result_label"),
                  VersusOutcomeText(host->Referee().Outcome(), u"Hanna", u"Carl"));
        EXPECT_EQ(Label(versus, u"net_status_label"), c.hostStatus);

        // Carl's game is gone for good: Hanna goes back to her room, which waits again.
        otherVersus->EndNetMatch();
        client.reset();
        clientShown = clientNext = nullptr;
        versus->LeaveMatch();
        NextFrame();
        ASSERT_EQ(gui.GetCurrentLayout(), preGame);
        ASSERT_TRUE(FramesUntil([&] { return preGame->Connection()->GetState() == NetConnTCP::kListening; }));
        EXPECT_EQ(preGame->OpponentName(), u"");
        gui.SwitchToLayout(GUILayoutPreNetGame::kTwoPlayersLayout);
        NextFrame();
    }
}
