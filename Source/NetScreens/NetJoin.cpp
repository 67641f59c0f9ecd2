#include "NetScreens/NetJoin.h"

#include "Core/Logger.h"
#include "Core/Translate.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Net/NetworkMgr.h"
#include "NetScreens/GUILayoutPreNetGame.h"

namespace {
constexpr const char16_t* kLogSource = u"Source/GUILayout_Net";
} // namespace

NetJoin::~NetJoin() {
    Cancel();
}

void NetJoin::Start(uint16_t port, uint32_t address, const std::u16string& hostName) {
    Cancel();
    hostName_ = hostName;
    connection_ = NetworkMgr::Instance().OpenTCPConnection(port, address);
    box_ = MsgBox::CreateOptionsMsgBox(TrMark(u"Connecting..."), TrMark(u"Cancel"));
    if (box_ && !GUIMgr::Get().ShowMsgBox(box_.get()))
        box_.reset(); // another box is open: the join goes on without one
}

NetJoin::Status NetJoin::Poll() {
    if (!connection_)
        return Status::kIdle;
    if (box_ && box_->GetResult() != kMsgBoxNoAnswer) {
        LOG_NOTE(u"Joining cancelled by the player");
        Cancel();
        return Status::kCancelled;
    }
    switch (connection_->GetState()) {
    case NetConnTCP::kConnecting:
        return Status::kConnecting;
    case NetConnTCP::kConnected:
        CloseBox();
        return Status::kConnected;
    default:
        Cancel();
        return Status::kFailed;
    }
}

void NetJoin::Cancel() {
    CloseBox();
    connection_.reset();
}

void NetJoin::CloseBox() {
    if (box_)
        GUIMgr::Get().CloseMsgBox(box_.get());
    box_.reset();
}

bool NetJoin::Follow(bool lan, const std::function<void(const std::u16string&)>& tell) {
    if (!Busy())
        return true;
    switch (Poll()) {
    case Status::kConnecting:
        return false;
    case Status::kFailed:
        tell(TrMark(u"Cannot join selected server."));
        return false;
    case Status::kConnected:
        break;
    default:
        return true;
    }
    GUILayoutPreNetGame* preGame = GUILayoutPreNetGame::Find();
    if (!preGame) {
        Cancel();
        tell(TrMark(u"Cannot join games due to an invalid GUI.rdb file."));
        return false;
    }
    preGame->SetJoined(TakeConnection(), hostName_, lan);
    GUIMgr::Get().SwitchToLayout(GUILayoutPreNetGame::kLayoutId);
    return false;
}
