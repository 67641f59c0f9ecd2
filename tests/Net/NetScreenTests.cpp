// The multiplayer screens: the lobby's list, joining, and the pre-game room on both sides.
#include "NetScreenTestSupport.h"

#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/MsgBox.h"
#include "Net/NetMessages.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"
#include "NetScreens/GUILayoutLANLobby.h"
#include "NetScreens/GUILayoutMultiplayType.h"
#include "NetScreens/GUILayoutPreNetGame.h"
#include "shared/TextConv.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class LobbyTest : public NetScreenTest {
public:
    void SetUp() override {
        NetScreenTest::SetUp();
        gui.SwitchToLayout(GUILayoutLANLobby::kLayoutId);
        NextFrame();
        list = static_cast<GUICtrlScrollList*>(lobby->FindControl(u"games_list"));
    }
    // An announcement as if it came from the address.
    void Announce(uint8_t host, uint16_t port, std::u16string name, uint16_t gameType = kModeKelvadoType,
                  int32_t difficulty = 2) {
        auto running = std::make_unique<NetMsgGameRunning>();
        running->senderAddress = Loopback(0, 0, host);
        running->port = port;
        running->gameType = gameType;
        running->difficulty = difficulty;
        running->hostName = std::move(name);
        ASSERT_TRUE(lobby->Listener()->Deliver(std::move(running)));
    }
    void Closed(uint8_t host, uint16_t port) {
        auto closed = std::make_unique<NetMsgGameClosed>();
        closed->senderAddress = Loopback(0, 0, host);
        closed->port = port;
        ASSERT_TRUE(lobby->Listener()->Deliver(std::move(closed)));
    }
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> lines;
        for (int32_t i = 0; i < list->GetItemCount(); ++i)
            lines.push_back(list->GetItemText(i));
        return lines;
    }
    // Every game's row names its own line.
    void ExpectRowsMatchLines() const {
        ASSERT_EQ(lobby->Games().Games().size(), static_cast<size_t>(list->GetItemCount()));
        for (const LanGame& game : lobby->Games().Games())
            EXPECT_EQ(list->GetItemText(game.row), LanGameList::LineText(game.hostName, game.gameType));
    }
    static constexpr uint16_t kModeKelvadoType = 1;
    GUICtrlScrollList* list = nullptr;
};

TEST_F(LobbyTest, OneLinePerHostAndPortUntilClosed) {
    struct Step {
        const char* what;
        std::function<void(LobbyTest&)> act;
        std::vector<std::u16string> lines;
    };
    const Step steps[] = {
        {"first announcement", [](LobbyTest& t) { t.Announce(5, 55231, u"Ann"); }, {u"Ann's Kelvado game"}},
        {"same host again",
         [](LobbyTest& t) { t.Announce(5, 55231, u"Ann", 1, 6); },
         {u"Ann's Kelvado game"}},
        {"same host, second port",
         [](LobbyTest& t) { t.Announce(5, 55232, u"Ann"); },
         {u"Ann's Kelvado game", u"Ann's Kelvado game"}},
        {"another host",
         [](LobbyTest& t) { t.Announce(6, 55231, u"Bob"); },
         {u"Ann's Kelvado game", u"Ann's Kelvado game", u"Bob's Kelvado game"}},
        {"first game closed",
         [](LobbyTest& t) { t.Closed(5, 55231); },
         {u"Ann's Kelvado game", u"Bob's Kelvado game"}},
        {"close of an unknown game",
         [](LobbyTest& t) { t.Closed(7, 55231); },
         {u"Ann's Kelvado game", u"Bob's Kelvado game"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        NextFrame();
        EXPECT_EQ(Lines(), step.lines);
        ExpectRowsMatchLines();
    }
    const LanGame* refreshed = lobby->Games().Find(Loopback(0, 0, 6), 55231);
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->row, 1);
}

TEST_F(LobbyTest, AGameSilentForMoreThanTenSecondsIsDropped) {
    Announce(5, 55231, u"Ann");
    Announce(6, 55231, u"Bob");
    NextFrame(0.5f);
    ASSERT_EQ(Lines().size(), 2u);
    // Bob keeps announcing every second; Ann is heard no more.
    for (int second = 0; second < 10; ++second) {
        Announce(6, 55231, u"Bob");
        NextFrame(1.0f);
    }
    EXPECT_THAT(Lines(), ElementsAre(u"Ann's Kelvado game", u"Bob's Kelvado game")) << "10 s: not yet";
    Announce(6, 55231, u"Bob");
    NextFrame(0.6f);
    EXPECT_THAT(Lines(), ElementsAre(u"Bob's Kelvado game"));
    ExpectRowsMatchLines();
}

TEST_F(LobbyTest, AFloodOfAnnouncementsFillsTheListOnlyToItsBounds) {
    // One computer announcing ever new games gets a few lines; others still get theirs.
    for (uint16_t port = 1; port <= 200; ++port)
        Announce(9, port, u"Fake");
    Announce(5, 55231, u"Ann");
    NextFrame();
    EXPECT_EQ(list->GetItemCount(), static_cast<int32_t>(LanGameList::kMaxGamesPerHost) + 1);
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1), u"Ann's Kelvado game");
    EXPECT_EQ(NetLog::Get().Count(u"The list of LAN games (or one computer's share of it) is full"), 1);

    // Many computers fill the whole list and no more.
    for (uint8_t host = 20; host < 120; ++host)
        Announce(host, 55231, u"Many");
    NextFrame();
    EXPECT_EQ(list->GetItemCount(), static_cast<int32_t>(LanGameList::kMaxGames));
    // Known games are still refreshed, and room is made as they go.
    Announce(5, 55231, u"Ann", 1, 7);
    Closed(9, 1);
    Announce(6, 55231, u"Bob");
    NextFrame();
    EXPECT_EQ(lobby->Games().Find(Loopback(0, 0, 5), 55231)->difficulty, 7);
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1), u"Bob's Kelvado game");
    ExpectRowsMatchLines();
}

TEST_F(LobbyTest, NamesFromTheNetworkAreCleanedBeforeTheyAreListed) {
    Announce(5, 55231, u"\u202E\nEve\u0007");
    Announce(6, 55231, std::u16string(500, u'x'));
    NextFrame();
    EXPECT_THAT(Lines(), ElementsAre(u"Eve's Kelvado game", std::u16string(32, u'x') + u"'s Kelvado game"));
}

// Only games this version can host are listed: it can join no other kind. The type word as it
// came from the network ("Game Play Tutorial", or numbers no game uses) is never shown.
TEST_F(LobbyTest, OnlyGamesOfATypeThisVersionHostsAreListed) {
    Announce(5, 55231, u"Ann", 0x11);  // "Game Play Tutorial"
    Announce(6, 55231, u"Bob", 2);     // Ceiling: not hosted by this version
    Announce(7, 55231, u"Cy", 0xBEEF); // made up
    Announce(8, 55231, u"Dee");
    NextFrame();
    EXPECT_THAT(Lines(), ElementsAre(u"Dee's Kelvado game"));
    EXPECT_EQ(NetLog::Get().Count(u"Not listing a game of a type this version cannot play"), 1);
    // A listed game that turns into another kind goes from the list.
    Announce(8, 55231, u"Dee", 2);
    NextFrame();
    EXPECT_THAT(Lines(), ElementsAre());
    ExpectRowsMatchLines();
}

// However long a name, its line fits the row (measured in the list's font); a name of characters
// that draw nothing shows as "Unknown" rather than blank.
TEST_F(LobbyTest, LongAndInvisibleNamesAreFittedToTheirRow) {
    list->width = 300; // 30 glyphs of the test font, less the row's insets
    Announce(5, 55231, std::u16string(32, u'W'));
    Announce(6, 55231, u"\u3164\u3164");
    Announce(7, 55231, u"Ann");
    NextFrame();
    const std::vector<std::u16string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::u16string(11, u'W') + u"...'s Kelvado game");
    EXPECT_LE(gfx.MeasureWidth(kFont, lines[0]), list->width - 8);
    EXPECT_EQ(lines[1], u"Unknown's Kelvado game");
    EXPECT_EQ(lines[2], u"Ann's Kelvado game");
}

TEST_F(LobbyTest, JoiningNeedsASelectedLineWhoseGameIsStillThere) {
    lobby->Join();
    EXPECT_EQ(BoxText(), u"You must select a game from the list in order to join.");
    // While the box is up the lobby takes no announcements.
    Announce(5, 55231, u"Ann");
    NextFrame();
    EXPECT_EQ(list->GetItemCount(), 0);
    gui.PostKeyDown(vk::kReturn);
    NextFrame();
    NextFrame();
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
    EXPECT_THAT(Lines(), ElementsAre(u"Ann's Kelvado game"));

    // A line left behind by a game that is gone.
    list->AddItem(u"Old's Kelvado game");
    list->selectedIndex = 1;
    lobby->Join();
    EXPECT_EQ(BoxText(), u"The selected game is no longer available.");
    EXPECT_THAT(Lines(), ElementsAre(u"Ann's Kelvado game"));
}

TEST_F(LobbyTest, AnExpiredSelectedGameLeavesNothingSelected) {
    Announce(5, 55231, u"Ann");
    Announce(6, 55231, u"Bob");
    NextFrame();
    list->selectedIndex = 1;
    Announce(6, 55231, u"Bob");
    NextFrame(5.0f);
    Announce(6, 55231, u"Bob");
    NextFrame(5.5f); // Ann goes; the selection follows Bob up
    ASSERT_THAT(Lines(), ElementsAre(u"Bob's Kelvado game"));
    EXPECT_EQ(list->selectedIndex, 0);
    NextFrame(11.0f);
    EXPECT_EQ(list->selectedIndex, -1);
    lobby->Join();
    EXPECT_EQ(BoxText(), u"You must select a game from the list in order to join.");
}

TEST_F(LobbyTest, JoiningAGameNobodyAnswersForSaysSo) {
    // Nothing listens at 127.0.0.1 on the port of a listener that was just closed.
    auto gone = NetworkMgr::Instance().OpenTCPListener();
    const uint16_t port = gone->BoundPort();
    gone.reset();
    Announce(1, port, u"Ann");
    NextFrame();
    list->selectedIndex = 0;
    lobby->Join();
    EXPECT_TRUE(FramesUntil([&] { return BoxText() == u"Cannot join selected server."; }));
    EXPECT_EQ(NetworkMgr::Instance().ConnectionCount(), 1u); // the lobby's listener only
}

// A host that does not answer must not freeze the window: the lobby shows "Connecting..." at
// once, and Cancel gives the connect up.
TEST_F(LobbyTest, JoiningShowsConnectingAtOnceAndCanBeCancelled) {
    // A listener whose one-place queue is full leaves further callers unanswered.
    SocketApi& api = *SocketMgr::Instance().Api();
    SocketHandle full = api.OpenStream();
    ASSERT_TRUE(api.Bind(full, Loopback(0, 0, 1), 0));
    ASSERT_TRUE(api.Listen(full, 0));
    const uint16_t port = LocalPortOf(full);
    std::vector<std::unique_ptr<TcpPeer>> fillers;
    for (int i = 0; i < 3; ++i)
        fillers.push_back(std::make_unique<TcpPeer>(port, 200));
    Announce(1, port, u"Ann");
    NextFrame();
    list->selectedIndex = 0;
    const auto start = std::chrono::steady_clock::now();
    lobby->Join();
    NextFrame();
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(SocketMgr::kConnectTimeoutMilliseconds));
    EXPECT_EQ(BoxText(), u"Connecting...");
    EXPECT_TRUE(lobby->Joining().Busy());
    EXPECT_EQ(NetworkMgr::Instance().ConnectionCount(), 2u);
    gui.PostKeyDown(u'C'); // Cancel
    NextFrame();
    NextFrame();
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
    EXPECT_FALSE(lobby->Joining().Busy());
    EXPECT_EQ(NetworkMgr::Instance().ConnectionCount(), 1u); // the lobby's listener only
    EXPECT_EQ(gui.GetCurrentLayout(), lobby);
    EXPECT_TRUE(NetLog::Get().Contains(u"Joining cancelled by the player"));
    api.Close(full);
}

TEST_F(LobbyTest, JoiningAListedGameOpensThePreGameScreenAsTheOtherPlayer) {
    auto host = NetworkMgr::Instance().OpenTCPListener();
    Announce(1, host->BoundPort(), u"Hanna");
    NextFrame();
    list->selectedIndex = 0;
    lobby->Join();
    ASSERT_TRUE(FramesUntil([&] { return gui.GetCurrentLayout() == preGame; }));
    EXPECT_EQ(gui.GetMsgBox(), nullptr);
    EXPECT_FALSE(preGame->IsHost());
    EXPECT_TRUE(preGame->IsLan());
    EXPECT_EQ(Text(preGame, u"player_name_label"), u"Hanna");
    EXPECT_EQ(Text(preGame, u"opponent_name_label"), u"Unknown");
    // The lobby stopped listening when it was left.
    EXPECT_EQ(lobby->Listener(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return host->GetState() == NetConnTCP::kConnected; }));
}

class PreGameTest : public NetScreenTest {
protected:
    void EnterAsHost(bool lan) {
        preGame->SetHosting(lan);
        gui.SwitchToLayout(GUILayoutPreNetGame::kLayoutId);
        NextFrame();
    }
    GUIControl* Control(std::u16string_view name) { return preGame->FindControl(name); }
    std::u16string Caption() { return static_cast<GUICtrlButton*>(Control(u"ready_play_button"))->caption; }
};

TEST_F(PreGameTest, TheDifficultyArrowsStopAtZeroAndSeven) {
    SetPlayer(std::pair{u"Hanna", 5});
    EnterAsHost(true);
    EXPECT_EQ(Control(u"diff_up_btn")->x, Control(u"host_diff_label")->x + 180);
    EXPECT_EQ(Control(u"diff_down_btn")->x, Control(u"host_diff_label")->x + 180);
    struct Step {
        int presses; // up when positive
        int32_t level;
        const char16_t* shown;
    };
    const Step steps[] = {{+1, 6, u"Really Hard"}, {+1, 7, u"Super Hard"}, {+3, 7, u"Super Hard"},
                          {-1, 6, u"Really Hard"}, {-6, 0, u"Super Easy"}, {-2, 0, u"Super Easy"},
                          {+2, 2, u"Easy"}};
    for (const Step& step : steps) {
        for (int i = 0; i < std::abs(step.presses); ++i) {
            if (step.presses > 0)
                preGame->RaiseDifficulty();
            else
                preGame->LowerDifficulty();
        }
        EXPECT_EQ(preGame->OwnDifficulty(), step.level);
        EXPECT_EQ(Text(preGame, u"host_diff_label"), step.shown);
        EXPECT_EQ(preGame->Announcement().difficulty, step.level);
    }
    EXPECT_EQ(Text(preGame, u"client_diff_label"), u"Easy"); // nobody joined yet
}

TEST_F(PreGameTest, TheHostAnnouncesItsGameAndWithdrawsItWhenItLeaves) {
    SetPlayer(std::pair{u"Hanna", 4});
    RawUdp ear(0, SocketMgr::WirePort(lanPortValue));
    EnterAsHost(true);
    EXPECT_EQ(Caption(), u"Play");
    const uint16_t port = preGame->Connection()->BoundPort();
    ASSERT_NE(port, 0);
    NextFrame(0.8f); // past the announcement interval
    std::vector<uint8_t> heard = ear.Receive(std::chrono::seconds(2));
    NetMsgGameRunning expected;
    expected.port = port;
    expected.gameType = 1;
    expected.difficulty = 4;
    expected.hostName = u"Hanna";
    EXPECT_THAT(heard, ElementsAreArray(FrameOf(expected)));
    EXPECT_EQ(preGame->Connection()->GetState(), NetConnTCP::kListening);

    gui.SwitchToLayout(GUILayoutPreNetGame::kLobbyLayout); // as the back button does
    NextFrame();
    NetMsgGameClosed closed;
    closed.port = port;
    EXPECT_THAT(ear.Receive(std::chrono::seconds(2)), ElementsAreArray(FrameOf(closed)));
    EXPECT_EQ(preGame->Connection(), nullptr);
}

TEST_F(PreGameTest, TheReadyCaptionAlternatesStartingFromReady) {
    auto host = NetworkMgr::Instance().OpenTCPListener();
    preGame->SetJoined(ConnectedTo(host->BoundPort()), u"Hanna", false);
    gui.SwitchToLayout(GUILayoutPreNetGame::kLayoutId);
    NextFrame();
    EXPECT_EQ(Control(u"diff_up_btn")->x, Control(u"client_diff_label")->x + 180);
    EXPECT_TRUE(Control(u"ready_help_label")->visible);
    EXPECT_EQ(Text(preGame, u"ready_help_label"), u"Press Ready when you are set to play.");
    const char16_t* captions[] = {u"Ready", u"Wait", u"Ready", u"Wait"};
    for (const char16_t* caption : captions) {
        EXPECT_EQ(Caption(), caption);
        preGame->PressReadyPlay();
    }
}

// Both sides in one process over the loopback: what each screen shows, and what travels.
TEST_F(PreGameTest, HostAndJoinedPlayerSeeEachOtherAndTheStartRequestIsAnswered) {
    SetPlayer(std::pair{u"Hanna", 4});
    EnterAsHost(true);
    const uint16_t port = preGame->Connection()->BoundPort();

    SetPlayer(std::pair{u"Carl", 1});
    std::unique_ptr<GUILayoutPreNetGame> client = MakeOtherPreGame();
    client->SetJoined(ConnectedTo(port), u"Hanna", true);
    client->Enter();
    auto both = [&](float seconds) {
        gui.Update(seconds);
        client->Update(seconds);
    };
    auto shows = [&](GUILayout* screen, std::u16string host, std::u16string hostLevel, std::u16string other,
                     std::u16string otherLevel) {
        return Text(screen, u"player_name_label") == host && Text(screen, u"host_diff_label") == hostLevel &&
               Text(screen, u"opponent_name_label") == other &&
               Text(screen, u"client_diff_label") == otherLevel;
    };
    ASSERT_TRUE(WaitUntil([&] { return shows(preGame, u"Hanna", u"Tough", u"Carl", u"Really Easy"); },
                          std::chrono::seconds(5), [&] { both(0.1f); }));
    ASSERT_TRUE(WaitUntil([&] { return shows(client.get(), u"Hanna", u"Tough", u"Carl", u"Really Easy"); },
                          std::chrono::seconds(5), [&] { both(0.1f); }));
    // The host's name ends 10 pixels left of "vs.", the other's starts 10 pixels right of it.
    GUIControl* versus = preGame->FindControl(u"versus_label");
    GUIControl* hostName = client->FindControl(u"player_name_label");
    EXPECT_EQ(hostName->x + 50, versus->x - 10); // five glyphs of 10 pixels
    EXPECT_EQ(client->FindControl(u"opponent_name_label")->x,
              versus->GetRect().x + versus->GetRect().width + 10);

    client->PressReadyPlay();
    ASSERT_TRUE(
        WaitUntil([&] { return preGame->OpponentReady(); }, std::chrono::seconds(5), [&] { both(0.02f); }));
    EXPECT_EQ(Text(preGame, u"ready_help_label"), u"Carl is ready.");

    preGame->PressReadyPlay();
    ASSERT_TRUE(WaitUntil([&] { return NetLog::Get().Contains(u"answered the start request: ready"); },
                          std::chrono::seconds(5), [&] { both(0.02f); }));
    EXPECT_TRUE(NetLog::Get().Contains(u"The host asked to start the game; answering ready"));

    preGame->RaiseDifficulty();
    ASSERT_TRUE(WaitUntil([&] { return Text(client.get(), u"host_diff_label") == u"Hard"; },
                          std::chrono::seconds(5), [&] { both(0.02f); }));

    // The host chooses the time limit with its arrows; the other player sees the choice and
    // has no arrows for it.
    EXPECT_EQ(Text(client.get(), u"time_limit_label"), u"No time limit");
    EXPECT_TRUE(Control(u"time_up_btn")->visible);
    EXPECT_FALSE(client->FindControl(u"time_up_btn")->visible);
    EXPECT_FALSE(client->FindControl(u"time_down_btn")->visible);
    auto* longer = static_cast<GUICtrlButton*>(Control(u"time_up_btn"));
    longer->clickAction(longer);
    longer->clickAction(longer);
    EXPECT_EQ(Text(preGame, u"time_limit_label"), u"Time limit: 3 minutes");
    ASSERT_TRUE(WaitUntil([&] { return Text(client.get(), u"time_limit_label") == u"Time limit: 3 minutes"; },
                          std::chrono::seconds(5), [&] { both(0.02f); }));

    // The host leaves: the joined player notices and goes back to the lobby.
    gui.SwitchToLayout(GUILayoutPreNetGame::kTwoPlayersLayout);
    NextFrame();
    ASSERT_EQ(gui.GetCurrentLayout(), type);
    ASSERT_TRUE(WaitUntil([&] { return gui.GetPendingLayout() == lobby; }, std::chrono::seconds(5),
                          [&] { client->Update(0.02f); }));
    EXPECT_TRUE(NetLog::Get().Contains(u"The connection to the host was lost"));
    client->Leave();
    // ... and is told why.
    NextFrame();
    ASSERT_EQ(gui.GetCurrentLayout(), lobby);
    EXPECT_EQ(BoxText(), u"The host has left the game.");
}

TEST_F(PreGameTest, ChatTypedInEitherRoomShowsInBothChatBoxes) {
    SetPlayer(std::pair{u"Hanna", 4});
    EnterAsHost(true);
    const uint16_t port = preGame->Connection()->BoundPort();
    SetPlayer(std::pair{u"Carl", 1});
    std::unique_ptr<GUILayoutPreNetGame> client = MakeOtherPreGame();
    client->SetJoined(ConnectedTo(port), u"Hanna", true);
    client->Enter();
    auto both = [&](float seconds) {
        gui.Update(seconds);
        client->Update(seconds);
    };
    ASSERT_TRUE(
        WaitUntil([&] { return preGame->OpponentName() == u"Carl" && client->OpponentName() == u"Hanna"; },
                  std::chrono::seconds(5), [&] { both(0.1f); }));

    // The host types a line; Backspace takes back a letter (it does not leave the room) and
    // Enter sends.
    auto* entry = static_cast<GUICtrlTextBox*>(Control(u"chat_entry_field"));
    ASSERT_TRUE(entry);
    preGame->SetFocus(entry);
    for (char16_t c : std::u16string_view(u"Hi Carl!x"))
        gui.PostKeyChar(c);
    gui.PostKeyDown(vk::kBack);
    gui.PostKeyDown(vk::kReturn);
    NextFrame();
    EXPECT_EQ(gui.GetCurrentLayout(), preGame);
    EXPECT_EQ(entry->GetText(), u"");

    auto lines = [](GUILayout* screen) {
        auto* box = static_cast<GUICtrlScrollList*>(screen->FindControl(u"chat_box"));
        std::vector<std::u16string> texts;
        for (int32_t i = 0; box && i < box->GetItemCount(); ++i)
            texts.push_back(box->GetItemText(i));
        return texts;
    };
    ASSERT_TRUE(
        WaitUntil([&] { return lines(client.get()) == std::vector<std::u16string>{u"Hanna: Hi Carl!"}; },
                  std::chrono::seconds(5), [&] { both(0.05f); }));
    // The other player answers with the Send button.
    auto* clientEntry = static_cast<GUICtrlTextBox*>(client->FindControl(u"chat_entry_field"));
    ASSERT_TRUE(clientEntry);
    clientEntry->SetText(u"Hello Hanna", false);
    client->SendChat();
    const std::vector<std::u16string> expected = {u"Hanna: Hi Carl!", u"Carl: Hello Hanna"};
    EXPECT_TRUE(WaitUntil([&] { return lines(preGame) == expected && lines(client.get()) == expected; },
                          std::chrono::seconds(5), [&] { both(0.05f); }));
}

// The room's own rules (a player falling silent, the requests and their answers) are tested in
// tests/Match without sockets; here the screen meets real connections.
TEST_F(PreGameTest, TheHostWaitsAgainWhenItsPlayerSendsGarbageOrLeaves) {
    EnterAsHost(false);
    // Every address the listener can be reached at: the card's, then this computer's own.
    const int port = preGame->Connection()->BoundPort();
    EXPECT_EQ(Text(preGame, u"ready_help_label"),
              FormatText(u"Waiting for another player to join at 127.0.0.2:%d.", port));
    EXPECT_EQ(Text(preGame, u"ready_help_label2"), FormatText(u"Or at 127.0.0.1:%d (this computer).", port));
    for (uint32_t address : {Loopback(0, 0, 1), CardAddress()}) {
        SCOPED_TRACE(ToUtf8(SocketMgr::AddressText(address)));
        TcpPeer peer(preGame->Connection()->BoundPort(), 2000, address);
        ASSERT_TRUE(peer.Connected());
        ASSERT_TRUE(FramesUntil([&] { return preGame->Connection()->GetState() == NetConnTCP::kConnected; }));
        peer.Close();
        ASSERT_TRUE(FramesUntil([&] { return preGame->Connection()->GetState() == NetConnTCP::kListening; }));
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> sent; // empty: nothing
        bool closes;
        const char16_t* logged;
    };
    const Case cases[] = {
        {"garbage", {0, 0, 0x13, 0x37, 0xFF}, false, u"The other player left: waiting for another player"},
        {"leaves", {}, true, u"The other player left: waiting for another player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetLog::Get().Clear();
        const uint16_t port = preGame->Connection()->BoundPort();
        TcpPeer peer(port);
        ASSERT_TRUE(peer.Connected());
        // The room takes the player in on its next frame. Garbage read, or a leave noticed, before
        // that frame would make it a caller that came and went (see below), not a player who left.
        ASSERT_TRUE(FramesUntil([&] { return NetLog::Get().Contains(u"Another player joined the game"); }));
        if (!c.sent.empty()) {
            ASSERT_TRUE(peer.Write(c.sent));
        }
        if (c.closes)
            peer.Close();
        ASSERT_TRUE(FramesUntil([&] { return NetLog::Get().Contains(c.logged); }, 0.02f)) << [] {
            std::string lines;
            for (const auto& line : NetLog::Get().Lines())
                lines += ToUtf8(line) + "\n";
            return lines;
        }();
        EXPECT_EQ(preGame->Connection()->GetState(), NetConnTCP::kListening);
        EXPECT_EQ(preGame->OpponentName(), u"");
    }
}

// A caller that connects and leaves before the next frame (a port scan, an impatient player)
// must not leave the host deaf: it listens again within a frame or two.
TEST_F(PreGameTest, ACallerThatComesAndGoesBetweenTwoFramesDoesNotDeafenTheHost) {
    EnterAsHost(false);
    {
        TcpPeer scan(preGame->Connection()->BoundPort());
        ASSERT_TRUE(scan.Connected());
    }
    // Accepted and gone again, all before the screen's next frame.
    ASSERT_TRUE(WaitUntil([&] { return preGame->Connection()->GetState() == NetConnTCP::kIdle; }));
    NextFrame(0.02f);
    NextFrame(0.02f);
    ASSERT_EQ(preGame->Connection()->GetState(), NetConnTCP::kListening);
    TcpPeer player(preGame->Connection()->BoundPort());
    ASSERT_TRUE(player.Connected());
    EXPECT_TRUE(
        FramesUntil([&] { return Text(preGame, u"ready_help_label") == u"Another player has joined."; }));
}

// A name too long for its place in the room is cut to fit; it never starts off the screen.
TEST_F(PreGameTest, ALongNameIsFittedToItsPlaceBesideVersus) {
    SetPlayer(std::pair{std::u16string(50, u'W'), 2});
    EnterAsHost(true);
    GUIControl* name = Control(u"player_name_label");
    const std::u16string shown = Text(preGame, u"player_name_label");
    EXPECT_TRUE(shown.ends_with(u"...")) << ToUtf8(shown);
    EXPECT_GE(name->x, Control(u"host_diff_label")->x);
    EXPECT_EQ(name->x + gfx.MeasureWidth(kFont, shown), Control(u"versus_label")->x - 10);
}

class TypeScreenTest : public NetScreenTest {
protected:
    void SetUp() override {
        NetScreenTest::SetUp();
        gui.SwitchToLayout(GUILayoutMultiplayType::kLayoutId);
        NextFrame();
    }
    void Answer(uint32_t key) {
        gui.PostKeyDown(key);
        NextFrame();
        NextFrame();
    }
    void Type(std::u16string_view text) {
        for (char16_t unit : text)
            gui.PostKeyChar(unit);
        NextFrame();
    }
};

TEST_F(TypeScreenTest, TheRowsLeadToTheLobbyAndToHostingOrJoiningDirectly) {
    type->ChooseRow(0);
    NextFrame();
    EXPECT_EQ(gui.GetCurrentLayout(), lobby);

    gui.SwitchToLayout(GUILayoutMultiplayType::kLayoutId);
    NextFrame();
    type->ChooseRow(1);
    ASSERT_NE(gui.GetMsgBox(), nullptr);
    Answer(u'H'); // Host
    NextFrame();
    ASSERT_EQ(gui.GetCurrentLayout(), preGame);
    EXPECT_TRUE(preGame->IsHost());
    EXPECT_FALSE(preGame->IsLan());
    const uint16_t port = preGame->Connection()->BoundPort();

    // The other side: join at the typed address.
    std::unique_ptr<GUILayoutPreNetGame> other;
    gui.SwitchToLayout(GUILayoutMultiplayType::kLayoutId);
    NextFrame(); // the host left, so its port is free again; host again elsewhere
    auto host = NetworkMgr::Instance().OpenTCPListener();
    type->ChooseRow(1);
    Answer(u'J');
    ASSERT_NE(gui.GetMsgBox(), nullptr);
    Type(FormatText(u"127.0.0.1:%d", host->BoundPort()));
    Answer(vk::kReturn);
    ASSERT_TRUE(FramesUntil([&] { return gui.GetCurrentLayout() == preGame; }));
    EXPECT_FALSE(preGame->IsHost());
    EXPECT_FALSE(preGame->IsLan());
    EXPECT_EQ(preGame->Connection()->GetState(), NetConnTCP::kConnected);
    // Back from a direct game leads to this screen, not the lobby.
    preGame->GoBack();
    NextFrame();
    EXPECT_EQ(gui.GetCurrentLayout(), type);
    (void)port;
}

TEST_F(TypeScreenTest, AnAddressThatIsNotOneOrWhereNobodyListensIsRefused) {
    struct Case {
        const char16_t* typed;
        const char16_t* box;
    };
    auto gone = NetworkMgr::Instance().OpenTCPListener();
    const std::u16string nobody = FormatText(u"127.0.0.1:%d", gone->BoundPort());
    gone.reset();
    const Case cases[] = {
        {u"127.0.0", u"That is not an address and port such as 192.168.1.10:55231."},
        {u"127.0.0.1:99999", u"That is not an address and port such as 192.168.1.10:55231."},
        {nobody.c_str(), u"Cannot join selected server."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        type->JoinAddress(c.typed);
        EXPECT_TRUE(FramesUntil([&] { return BoxText() == c.box; })) << ToUtf8(BoxText());
        EXPECT_EQ(gui.GetCurrentLayout(), type);
        Answer(vk::kReturn);
    }
}

} // namespace
