#include "NetScreens/NetMatchDriver.h"

#include "Core/Format.h"
#include "Core/FrameSchedule.h"
#include "Core/Logger.h"
#include "GUI/GUIMgr.h"
#include "Match/VersusWire.h"
#include "Net/NetworkMgr.h"
#include "NetScreens/GUILayoutPreNetGame.h"
#include "Rules/GameMgr.h"

#include <utility>

namespace {
constexpr const char16_t* kLogSource = u"Source/NetMatch";
} // namespace

NetMatchDriver::NetMatchDriver(GUILayoutPreNetGame& room, GUILayoutVersus& screen,
                               const VersusMatchStart& start, std::function<void()> showRoom)
    : room_(room), screen_(screen), match_(start), showRoom_(std::move(showRoom)), round_(start.round) {
    // The host's start goes out before the screen deals the fields: the other side counts its
    // countdown from when the start arrives.
    Perform();
}

bool NetMatchDriver::Connected() const {
    const NetConnTCP* connection = room_.Connection();
    return connection && connection->GetState() == NetConnTCP::kConnected;
}

void NetMatchDriver::Update(float elapsedSeconds) {
    if (back_)
        return;
    // What comes over the network shows on the results too, where nothing else moves.
    FrameSchedule::Get().FrameIn(NetworkMgr::kPollSeconds);
    const bool connected = Connected();
    std::vector<MatchMessage> received;
    if (connected) {
        while (std::unique_ptr<NetMsg> message = room_.Connection()->TakeMessage()) {
            received.push_back(ToMatchMessage(*message));
            if (auto* rematch = std::get_if<NetMsgRematch>(&received.back()))
                opponentLeft_ = opponentLeft_ || (!rematch->wants && rematch->round == match_.Start().round);
        }
    } else {
        linkLost_ = true;
    }
    match_.Update(elapsedSeconds, connected ? MatchLink::kConnected : MatchLink::kLost, received);
    if (!Perform())
        return;
    // The other player left the results for the room while the connection stands: this side
    // goes back too, and is told why.
    if (opponentLeft_ && match_.OpponentGone()) {
        match_.LeaveResults();
        BackToRoom(FormatText(Tr(kWentBack), OpponentName()));
        return;
    }

    VersusGame* game = screen_.Match();
    if (!game)
        return;
    const int local = match_.LocalSide();
    game->Follow(match_.Referee());
    game->Update(elapsedSeconds); // the local field's events come to OnClear and the others
    if (!Perform())
        return;
    if (!game->IsFinished()) {
        match_.SetOwnView(ToOwnFieldView(game->Snapshot(local)));
        game->LandRows(local, match_.TakeLandingRows());
    }
    const NetMsgFieldSnapshot& picture = match_.OpponentView();
    if (picture.sequence != pictureShown_) {
        pictureShown_ = picture.sequence;
        game->RemoteSnapshot(ToFieldSnapshot(picture));
    }
    game->Follow(match_.Referee());
}

bool NetMatchDriver::Perform() {
    for (MatchAction& action : match_.TakeActions()) {
        switch (action.kind) {
        case MatchAction::kSend:
            if (const NetMsg* message = AsNetMsg(action.message); message && Connected())
                room_.Connection()->Send(*message);
            break;
        case MatchAction::kNote:
            LOG_NOTE(u"%s", action.text);
            break;
        case MatchAction::kStart:
            // The first round is on the screen already; the next ones are dealt afresh.
            if (action.start.round != round_) {
                round_ = action.start.round;
                pictureShown_ = 0;
                screen_.NextRound(action.start.seed);
                if (VersusGame* game = screen_.Match())
                    game->ReportTo(this);
            }
            break;
        case MatchAction::kEnded:
            if (VersusGame* game = screen_.Match())
                game->Follow(match_.Referee());
            break;
        case MatchAction::kChat:
            break; // the screen asks for the lines each frame
        case MatchAction::kLeave:
            BackToRoom(action.text);
            return false;
        }
    }
    return !back_;
}

void NetMatchDriver::BackToRoom(std::u16string notice) {
    if (back_)
        return;
    back_ = true;
    LOG_NOTE(u"Back to the room after the match");
    for (MatchAction& action : match_.TakeActions())
        if (action.kind == MatchAction::kSend)
            if (const NetMsg* message = AsNetMsg(action.message); message && Connected())
                room_.Connection()->Send(*message);
    room_.BackFromMatch(match_.Chat(), std::move(notice));
    // The screen keeps this driver until its next frame: nothing here is touched after this.
    std::function<void()> showRoom = std::move(showRoom_);
    screen_.EndNetMatch();
    if (showRoom)
        showRoom();
}

void NetMatchDriver::Forfeit(VersusEnd reason) {
    if (back_)
        return;
    match_.Forfeit(reason);
    Perform();
    if (VersusGame* game = screen_.Match())
        game->Follow(match_.Referee());
}

void NetMatchDriver::PressRematch() {
    if (back_)
        return;
    match_.PressRematch();
    Perform();
}

void NetMatchDriver::LeaveResults() {
    if (back_)
        return;
    match_.LeaveResults();
    Perform();
}

bool NetMatchDriver::SendChat(std::u16string_view text) {
    if (back_ || !Connected())
        return false;
    const bool sent = match_.SendChat(text);
    Perform();
    return sent;
}

std::vector<std::u16string> NetMatchDriver::ChatLines() const {
    std::vector<std::u16string> lines;
    const std::u16string& own = match_.Start().Name(match_.LocalSide());
    for (const ChatLine& line : match_.Chat().Lines())
        lines.push_back((line.own ? own : OpponentName()) + u": " + line.text);
    return lines;
}

std::u16string NetMatchDriver::StatusText() const {
    if (match_.OpponentGone())
        return Tr(linkLost_ ? kConnectionLost : kSilent);
    if (match_.OwnRematch())
        return Tr(kWaiting);
    if (match_.OpponentRematch())
        return FormatText(Tr(kWantsRematch), OpponentName());
    return {};
}

bool NetMatchDriver::CanRematch() const {
    return !back_ && !match_.OpponentGone() && !match_.OwnRematch();
}

void NetMatchDriver::OnClear(const ClearReport& clear) {
    // The game counts the links after a chain's first clear: a chain of n clears is its n - 1.
    match_.Cleared(static_cast<int32_t>(clear.chain) + 1, static_cast<int32_t>(clear.factors),
                   static_cast<int32_t>(clear.scoreAfter));
}

void NetMatchDriver::OnMistake() {
    match_.Mistake();
}

void NetMatchDriver::OnToppedOut() {
    match_.ToppedOut();
}

bool PlayNetworkMatchOn(GUILayoutPreNetGame& room, GUILayoutVersus& screen, const VersusMatchStart& start,
                        const std::function<void()>& showScreen, std::function<void()> showRoom) {
    auto driver = std::make_unique<NetMatchDriver>(room, screen, start, std::move(showRoom));
    NetMatchDriver* link = driver.get();
    screen.StartNetMatch(ToVersusStart(start), start.localSide, GameMgr::Get().Profile(), std::move(driver));
    VersusGame* game = screen.Match();
    if (!game)
        return false;
    game->ReportTo(link);
    game->Follow(link->Match().Referee());
    if (showScreen)
        showScreen();
    return true;
}

bool PlayNetworkMatch(GUILayoutPreNetGame& room, const VersusMatchStart& start) {
    GUILayoutVersus* screen = GUILayoutVersus::Find();
    if (!screen)
        return false;
    return PlayNetworkMatchOn(
        room, *screen, start, [] { GUIMgr::Get().SwitchToLayout(GUILayoutVersus::kLayoutId); },
        [] { GUIMgr::Get().SwitchToLayout(GUILayoutPreNetGame::kLayoutId); });
}
