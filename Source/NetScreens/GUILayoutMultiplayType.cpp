#include "NetScreens/GUILayoutMultiplayType.h"

#include "Core/Format.h"
#include "Core/FrameSchedule.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Net/NetworkMgr.h"
#include "Net/SocketMgr.h"
#include "NetScreens/GUILayoutPreNetGame.h"
#include "NetScreens/NetworkStart.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileStore.h"
#include "Rules/GameMgr.h"
#include "Screens/GUILayoutVersus.h"

#include <cstdlib>

const std::array<std::u16string_view, 3> GUILayoutMultiplayType::kHelpTexts = {
    TrMark(u"Challenge other players on your local area network (LAN).  This is the option to use if you "
           u"want to play someone within the same building as you."),
    TrMark(u"Play against someone across the internet by directly connecting to their computer.  Use this "
           u"option if you want to play against someone outside of your building."),
    TrMark(u"Play against someone sitting beside you: one player uses the mouse on the left field, the other "
           u"the arrow keys, Space and Backspace on the right field."),
};

GUILayoutMultiplayType::GUILayoutMultiplayType() : GameGUILayout(kLayoutId) {
    HookUp(typeList_, u"type_list");
    HookUp(backButton_, u"back_button");
    HookUp(helpLabel_, u"help_label");
}

GUILayoutMultiplayType::~GUILayoutMultiplayType() {
    join_.Cancel();
    DismissBox();
}

void GUILayoutMultiplayType::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (typeList_)
        typeList_->selectionAction = &OnRow;
    if (backButton_)
        backButton_->clickAction = &OnBack;
    if (helpLabel_) {
        helpLabel_->SetPosition(kScreenWidth / 10, helpLabel_->y);
        const int32_t bottom = backButton_ ? backButton_->y : kScreenHeight;
        helpArea_ = {helpLabel_->x, helpLabel_->y, kScreenWidth * 8 / 10, bottom - helpLabel_->y};
    }
}

void GUILayoutMultiplayType::Enter() {
    GameGUILayout::Enter();
    if (helpLabel_)
        helpLabel_->SetText(u"");
    lastHovered_ = -1;
    EnsureNetworkStarted();
    if (!entryNotice_.empty()) {
        Notice(entryNotice_);
        entryNotice_.clear();
    }
}

void GUILayoutMultiplayType::Leave() {
    GameGUILayout::Leave();
    join_.Cancel();
    DismissBox();
}

void GUILayoutMultiplayType::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    // What comes over the network shows without the player doing anything.
    FrameSchedule::Get().FrameIn(NetworkMgr::kPollSeconds);
    if (!join_.Follow(false, [this](const std::u16string& text) { Notice(text); }))
        return;
    if (box_) {
        const int32_t result = box_->GetResult();
        if (result != kMsgBoxNoAnswer) {
            const BoxKind kind = boxKind_;
            const std::u16string text = box_->GetTextResult();
            DismissBox();
            Answered(kind, result, text);
        }
    }
    if (!typeList_ || !helpLabel_)
        return;
    const int32_t hovered = typeList_->GetHoveredIndex();
    if (hovered == lastHovered_)
        return;
    lastHovered_ = hovered;
    if (hovered < 0 || hovered >= static_cast<int32_t>(kHelpTexts.size())) {
        helpLabel_->SetText(u"");
        return;
    }
    const std::u16string text(kHelpTexts[static_cast<size_t>(hovered)]);
    helpLabel_->SetText(GetGUIGraphics().WrapText(helpLabel_->GetFont(), Tr(text), helpArea_));
}

void GUILayoutMultiplayType::ShowBox(std::unique_ptr<MsgBox> box, BoxKind kind) {
    DismissBox();
    if (!box || !GUIMgr::Get().ShowMsgBox(box.get()))
        return;
    box_ = std::move(box);
    boxKind_ = kind;
}

void GUILayoutMultiplayType::DismissBox() {
    if (box_)
        GUIMgr::Get().CloseMsgBox(box_.get());
    box_.reset();
    boxKind_ = BoxKind::kNone;
}

void GUILayoutMultiplayType::ChooseRow(int32_t row) {
    if (row == 0) {
        GUIMgr::Get().SwitchToLayout(kLobbyLayout);
    } else if (row == 1) {
        ShowBox(MsgBox::CreateOptionsMsgBox(
                    TrMark(u"Host a game that another player joins with your address, or join a "
                           u"game that another player hosts."),
                    TrMark(u"Host"), TrMark(u"Join"), TrMark(u"Cancel")),
                BoxKind::kSides);
    } else if (row == 2) {
        if (GUILayoutVersus* versus = GUILayoutVersus::Find()) {
            versus->ChooseSecondPlayer();
            GUIMgr::Get().SwitchToLayout(GUILayoutVersus::kLayoutId);
        } else {
            Notice(u"Cannot play on one computer due to an invalid GUI.rdb file.");
        }
    }
}

bool GUILayoutMultiplayType::StartSameComputer(const std::u16string& secondName) {
    GUILayoutVersus* versus = GUILayoutVersus::Find();
    if (!versus) {
        Notice(TrMark(u"Cannot play on one computer due to an invalid GUI.rdb file."));
        return false;
    }
    std::u16string why;
    if (versus->StartSameComputer(secondName, &why))
        return true;
    Notice(why);
    return false;
}

void GUILayoutMultiplayType::Answered(BoxKind kind, int32_t result, const std::u16string& text) {
    if (kind == BoxKind::kSides) {
        if (result == kMsgBoxResultOption1) {
            Host();
        } else if (result == kMsgBoxResultOption2) {
            std::unique_ptr<MsgBox> box = MsgBox::CreateMsgBox(
                TrMark(u"Type the host's address and port, for example 192.168.1.10:55231."),
                kMsgBoxTextEntry);
            if (GUICtrlTextBox* entry = box ? box->GetTextBox() : nullptr)
                entry->SetInputMode(GUICtrlTextBox::kNetworkAddress);
            ShowBox(std::move(box), BoxKind::kAddress);
        }
    } else if (kind == BoxKind::kAddress && result == kMsgBoxResultOk) {
        JoinAddress(text);
    }
}

GUILayoutPreNetGame* GUILayoutMultiplayType::PreGame() {
    GUILayoutPreNetGame* preGame = GUILayoutPreNetGame::Find();
    if (!preGame)
        Notice(TrMark(u"Cannot join games due to an invalid GUI.rdb file."));
    return preGame;
}

void GUILayoutMultiplayType::Notice(const std::u16string& text) {
    ShowBox(MsgBox::CreateMsgBox(text, kMsgBoxOk), BoxKind::kNotice);
}

void GUILayoutMultiplayType::Host() {
    if (GUILayoutPreNetGame* preGame = PreGame()) {
        preGame->SetHosting(false);
        GUIMgr::Get().SwitchToLayout(kPreGameLayout);
    }
}

void GUILayoutMultiplayType::JoinAddress(const std::u16string& typed) {
    uint32_t address = 0;
    uint16_t port = 0;
    if (!SocketMgr::ParseAddressAndPort(typed, SocketMgr::kFirstListenPort, address, port)) {
        Notice(TrMark(u"That is not an address and port such as 192.168.1.10:55231."));
        return;
    }
    EnsureNetworkStarted();
    join_.Start(port, address, u"");
}

void GUILayoutMultiplayType::OnRow(int32_t row, GUICtrlList* list) {
    if (auto* screen = list ? dynamic_cast<GUILayoutMultiplayType*>(list->owner) : nullptr)
        screen->ChooseRow(row);
}

void GUILayoutMultiplayType::OnBack(GUICtrlButton*) {
    GUIMgr::Get().SwitchToLayout(kTitleLayout);
}
