#include "NetScreens/GUILayoutLANLobby.h"

#include "Core/FrameSchedule.h"
#include "Core/Logger.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Net/NetMessages.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"
#include "NetScreens/GUILayoutPreNetGame.h"
#include "NetScreens/NetNameFit.h"
#include "NetScreens/NetworkStart.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/GUILayout_Net";
constexpr const char16_t* kInvalidGuiText = TrMark(u"Cannot join games due to an invalid GUI.rdb file.");

// Room kept free at each end of a row, inside its frame.
constexpr int32_t kRowInset = 4;

GUILayoutLANLobby* LobbyOf(GUICtrlButton* button) {
    return button ? dynamic_cast<GUILayoutLANLobby*>(button->owner) : nullptr;
}
} // namespace

GUILayoutLANLobby::GUILayoutLANLobby() : GameGUILayout(kLayoutId) {
    HookUp(backButton_, u"back_button");
    HookUp(createButton_, u"create_button");
    HookUp(joinButton_, u"join_button");
    HookUp(gamesList_, u"games_list");
    HookUp(scrollUp_, u"games_list_scrollup");
    HookUp(scrollDown_, u"games_list_scrolldown");
}

GUILayoutLANLobby::~GUILayoutLANLobby() {
    join_.Cancel();
    DismissBox();
}

bool GUILayoutLANLobby::CanJoin(uint16_t gameType) {
    return gameType == GUILayoutPreNetGame::kHostedGameType;
}

void GUILayoutLANLobby::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (backButton_)
        backButton_->clickAction = &OnBack;
    if (createButton_)
        createButton_->clickAction = &OnCreate;
    if (joinButton_)
        joinButton_->clickAction = &OnJoin;
    if (gamesList_)
        GUICtrlScrollList::ConnectScrollButtons(gamesList_, scrollUp_, scrollDown_);
}

void GUILayoutLANLobby::Enter() {
    GameGUILayout::Enter();
    listener_.reset();
    games_.Clear();
    fullReported_ = foreignTypeReported_ = false;
    if (gamesList_)
        gamesList_->ClearItems();
    EnsureNetworkStarted();
    listener_ = NetworkMgr::Instance().OpenLANListener();
    if (!entryNotice_.empty()) {
        ShowBox(entryNotice_);
        entryNotice_.clear();
    }
}

void GUILayoutLANLobby::Leave() {
    GameGUILayout::Leave();
    join_.Cancel();
    listener_.reset();
    games_.Clear();
    if (gamesList_)
        gamesList_->ClearItems();
    DismissBox();
}

void GUILayoutLANLobby::DismissBox() {
    if (!box_)
        return;
    GUIMgr::Get().CloseMsgBox(box_.get());
    box_.reset();
}

void GUILayoutLANLobby::ShowBox(const std::u16string& text) {
    DismissBox();
    box_ = MsgBox::CreateMsgBox(text, kMsgBoxOk);
    if (box_ && !GUIMgr::Get().ShowMsgBox(box_.get()))
        box_.reset(); // another box is open: this one would never be answered
}

void GUILayoutLANLobby::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    // What comes over the network shows without the player doing anything.
    FrameSchedule::Get().FrameIn(NetworkMgr::kPollSeconds);
    if (!join_.Follow(true, [this](const std::u16string& text) { ShowBox(text); }))
        return;
    if (box_) {
        if (box_->GetResult() == kMsgBoxNoAnswer)
            return;
        DismissBox();
    }
    TakeAnnouncements(elapsedSeconds);
    for (int32_t row : games_.Age(elapsedSeconds)) {
        LOG_NOTE(u"Game removed from the list: no announcement for %d seconds",
                 static_cast<int>(LanGameList::kExpirySeconds));
        RemoveLine(row);
    }
}

void GUILayoutLANLobby::TakeAnnouncements(float frameTime) {
    if (!listener_)
        return;
    while (std::unique_ptr<NetMsg> message = listener_->TakeMessage()) {
        if (auto* closed = dynamic_cast<NetMsgGameClosed*>(message.get())) {
            if (std::optional<int32_t> row = games_.Close(closed->senderAddress, closed->port)) {
                LOG_NOTE(u"Game removed from the list: %s:%d closed it",
                         SocketMgr::AddressText(closed->senderAddress), closed->port);
                RemoveLine(*row);
            }
            continue;
        }
        auto* running = dynamic_cast<NetMsgGameRunning*>(message.get());
        if (!running)
            continue;
        if (!CanJoin(running->gameType)) {
            // A game this version cannot play (a later version's, or made-up bytes): not listed,
            // and dropped if it was listed under a type this version can play.
            if (!foreignTypeReported_)
                LOG_NOTE(u"Not listing a game of a type this version cannot play (%d) from %s",
                         running->gameType, SocketMgr::AddressText(running->senderAddress));
            foreignTypeReported_ = true;
            if (std::optional<int32_t> row = games_.Close(running->senderAddress, running->port))
                RemoveLine(*row);
            continue;
        }
        const std::u16string name = SanitizeNetName(running->hostName);
        const LanGameList::Result result = games_.Announce(running->senderAddress, running->port, name,
                                                           running->gameType, running->difficulty, frameTime);
        if (result == LanGameList::Result::kFull) {
            if (!fullReported_)
                LOG_WARNING(u"The list of LAN games (or one computer's share of it) is full: new games are "
                            u"not listed");
            fullReported_ = true;
            continue;
        }
        if (result != LanGameList::Result::kAdded)
            continue;
        fullReported_ = false;
        std::u16string line = LanGameList::LineText(name, running->gameType);
        if (gamesList_) {
            // However long the name, the line fits its row: the name gives way.
            const int32_t room = gamesList_->width - 2 * kRowInset;
            const int32_t rest = GetGUIGraphics().MeasureWidth(gamesList_->font,
                                                               LanGameList::LineText(u"", running->gameType));
            line =
                LanGameList::LineText(ElideToWidth(gamesList_->font, name, room - rest), running->gameType);
            gamesList_->AddItem(line);
            gamesList_->AfterLoad();
        }
        LOG_NOTE(u"Game listed: %s (%s:%d)", line, SocketMgr::AddressText(running->senderAddress),
                 running->port);
    }
}

void GUILayoutLANLobby::RemoveLine(int32_t row) {
    if (!gamesList_)
        return;
    const int32_t selected = gamesList_->selectedIndex;
    gamesList_->RemoveItem(row);
    // The selection stays on its game when a line above it goes.
    if (selected > row)
        gamesList_->selectedIndex = selected - 1;
    gamesList_->AfterLoad();
}

void GUILayoutLANLobby::Join() {
    const int32_t selected = gamesList_ ? gamesList_->selectedIndex : -1;
    if (selected < 0 || selected >= (gamesList_ ? gamesList_->GetItemCount() : 0)) {
        ShowBox(TrMark(u"You must select a game from the list in order to join."));
        return;
    }
    const LanGame* game = games_.FindByRow(selected);
    if (!game) {
        RemoveLine(selected);
        ShowBox(TrMark(u"The selected game is no longer available."));
        return;
    }
    join_.Start(game->port, game->address, game->hostName);
}

void GUILayoutLANLobby::OnBack(GUICtrlButton*) {
    GUIMgr::Get().SwitchToLayout(kTwoPlayersLayout);
}

void GUILayoutLANLobby::Create() {
    GUILayoutPreNetGame* preGame = GUILayoutPreNetGame::Find();
    if (!preGame) {
        ShowBox(kInvalidGuiText);
        return;
    }
    preGame->SetHosting(true);
    GUIMgr::Get().SwitchToLayout(kPreGameLayout);
}

void GUILayoutLANLobby::OnCreate(GUICtrlButton* button) {
    if (GUILayoutLANLobby* lobby = LobbyOf(button))
        lobby->Create();
}

void GUILayoutLANLobby::OnJoin(GUICtrlButton* button) {
    if (GUILayoutLANLobby* lobby = LobbyOf(button))
        lobby->Join();
}
