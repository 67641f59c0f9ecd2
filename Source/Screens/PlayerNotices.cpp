#include "Screens/PlayerNotices.h"

#include "Core/FrameSchedule.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Rules/GameMgr.h"

#include <algorithm>

PlayerNotices& PlayerNotices::Get() {
    static PlayerNotices notices;
    return notices;
}

void PlayerNotices::Post(std::u16string text) {
    if ((box_ && shownText_ == text) || std::find(waiting_.begin(), waiting_.end(), text) != waiting_.end())
        return;
    waiting_.push_back(std::move(text));
    FrameSchedule::Get().Animating();
}

void PlayerNotices::Update() {
    GUIMgr& gui = GUIMgr::Get();
    if (box_) {
        if (box_->GetResult() == kMsgBoxNoAnswer)
            return;
        gui.CloseMsgBox(box_.get());
        box_.reset();
        shownText_.clear();
    }
    // A box over a game would not pause it: the notice waits for the game's end.
    if (waiting_.empty() || gui.GetMsgBox() || (GameMgr::Get().IsRunning() && GameMgr::Get().Logic()))
        return;
    box_ = MsgBox::CreateMsgBox(waiting_.front(), kMsgBoxOk);
    if (!box_)
        return;
    shownText_ = std::move(waiting_.front());
    waiting_.pop_front();
    gui.ShowMsgBox(box_.get());
}

std::vector<std::u16string> PlayerNotices::CloseAndTakeUnshown() {
    if (box_) {
        GUIMgr::Get().CloseMsgBox(box_.get());
        box_.reset();
        shownText_.clear();
    }
    std::vector<std::u16string> unshown(waiting_.begin(), waiting_.end());
    waiting_.clear();
    return unshown;
}
