#include "NetScreenTestSupport.h"

#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/MsgBox.h"
#include "Match/RoomPlayer.h"
#include "Net/NetworkMgr.h"
#include "NetScreens/GUILayoutLANLobby.h"
#include "NetScreens/GUILayoutMultiplayType.h"
#include "NetScreens/GUILayoutPreNetGame.h"

#include <thread>

namespace {
std::optional<RoomPlayer> testPlayer;
std::optional<RoomPlayer> TestPlayer() {
    return testPlayer;
}

ControlRecord ScrollListRecord(std::u16string name, int32_t x, int32_t y, uint32_t font, int32_t width,
                               int32_t height) {
    return {{std::move(name), x, y, false}, ScrollListData{{}, font, font, width, height}};
}
} // namespace

void NetScreenTest::SetUp() {
    ScreenTest::SetUp();
    gfx.AddFont(kMsgBoxFont, 20, 10);
    StartNetwork();
    SetPlayer(std::nullopt);
    SetRoomPlayerSource(&TestPlayer);
    type = Install(std::make_unique<GUILayoutMultiplayType>(), TypeRecords());
    lobby = Install(std::make_unique<GUILayoutLANLobby>(), LobbyRecords());
    preGame = Install(std::make_unique<GUILayoutPreNetGame>(), PreGameRecords());
}

void NetScreenTest::TearDown() {
    // The screens give their connections back before the manager stops.
    gui.Shutdown();
    StopNetwork();
    SetRoomPlayerSource(nullptr);
    ScreenTest::TearDown();
}

std::vector<ControlRecord> NetScreenTest::TypeRecords() {
    return {ListRecord(u"type_list", 400, 200, {u"Local Network", u"Direct Connection"}, kFont),
            LabelRecord(u"help_label", 102, 380, u"", kFont), ButtonRecord(u"back_button", 60, 640, kSprite)};
}

std::vector<ControlRecord> NetScreenTest::LobbyRecords() {
    return {ScrollListRecord(u"games_list", 212, 140, kFont, 560, 370),
            ButtonRecord(u"games_list_scrollup", 782, 140, kSprite),
            ButtonRecord(u"games_list_scrolldown", 782, 470, kSprite),
            ButtonRecord(u"create_button", 182, 538, kSprite),
            ButtonRecord(u"join_button", 542, 538, kSprite),
            ButtonRecord(u"back_button", 60, 640, kSprite)};
}

std::vector<ControlRecord> NetScreenTest::PreGameRecords() {
    return {
        LabelRecord(u"player_name_label", 200, 140, u"", kFont),
        LabelRecord(u"versus_label", 490, 140, u"vs.", kFont),
        LabelRecord(u"opponent_name_label", 560, 140, u"", kFont),
        LabelRecord(u"host_diff_label", 150, 210, u"Normal", kFont),
        LabelRecord(u"client_diff_label", 600, 210, u"Normal", kFont),
        ButtonRecord(u"diff_up_btn", 330, 188, kSprite),
        ButtonRecord(u"diff_down_btn", 330, 232, kSprite),
        ButtonRecord(u"time_down_btn", 390, 244, kSprite),
        LabelRecord(u"time_limit_label", 440, 252, u"No time limit", kFont),
        ButtonRecord(u"time_up_btn", 700, 244, kSprite),
        LabelRecord(u"ready_help_label", 150, 290, u"Press Ready when you are set to play.", kFont),
        LabelRecord(u"ready_help_label2", 150, 320, u"The host starts the game once both are ready.", kFont),
        ScrollListRecord(u"chat_box", 150, 364, kSmallFont, 620, 200),
        TextBoxRecord(u"chat_entry_field", 150, 588, kFont, 470),
        ButtonRecord(u"send_chat_button", 632, 580, kSprite),
        ButtonRecord(u"ready_play_button", 664, 640, kSprite),
        ButtonRecord(u"back_button", 60, 640, kSprite)};
}

std::unique_ptr<GUILayoutPreNetGame> NetScreenTest::MakeOtherPreGame() {
    auto screen = std::make_unique<GUILayoutPreNetGame>();
    LayoutBlock block;
    block.id = screen->GetId();
    block.controls = PreGameRecords();
    screen->BuildFromBlock(block);
    screen->HookUpControls();
    return screen;
}

void NetScreenTest::SetPlayer(std::optional<std::pair<std::u16string, int32_t>> player) {
    if (player)
        testPlayer = RoomPlayer{player->first, player->second};
    else
        testPlayer.reset();
}

std::u16string NetScreenTest::Text(GUILayout* layout, std::u16string_view name) {
    auto* label = dynamic_cast<GUICtrlLabel*>(layout->FindControl(name));
    return label ? label->GetText() : u"(no label)";
}

std::u16string NetScreenTest::BoxText() const {
    MsgBox* box = gui.GetMsgBox();
    GUICtrlLabel* label = box ? box->GetLabel() : nullptr;
    if (!label)
        return {};
    std::u16string text = label->GetText();
    for (char16_t& unit : text)
        if (unit == u'\n')
            unit = u' ';
    return text;
}

bool NetScreenTest::FramesUntil(const std::function<bool()>& condition, float frameSeconds,
                                std::chrono::milliseconds limit) {
    return WaitUntil(condition, limit, [&] { gui.Update(frameSeconds); });
}
