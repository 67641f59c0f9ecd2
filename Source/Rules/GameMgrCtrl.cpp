#include "Rules/GameMgrCtrl.h"

#include "Rules/GameField.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"

GameMgrCtrl::GameMgrCtrl(GameMgr& mgr) : mgr_(mgr) {}

GameMgrCtrl::~GameMgrCtrl() {
    if (quitBox_)
        mgr_.Boxes().CloseMsgBox(quitBox_);
}

bool GameMgrCtrl::OnKeyDown(int key) {
    if (key == kKeyEscape && !quitBox_) {
        quitBox_ = mgr_.Boxes().CreateMsgBox(kQuitQuestion, MsgBoxButtons::kYesNo);
        if (quitBox_) { // without a box to answer, pausing would freeze the game for good
            mgr_.SetPaused(true);
            mgr_.Boxes().ShowMsgBox(quitBox_);
        }
        return true;
    }
    if (key == kKeyControl) {
        GameLogic* logic = mgr_.Logic();
        if (logic && !logic->IgnoresFastRise()) {
            logic->StartFastRise();
            return true;
        }
    }
    return OnFieldKey(key);
}

bool GameMgrCtrl::OnFieldKey(int key) {
    GameLogic* logic = mgr_.Logic();
    GameField* field = logic ? logic->GetField() : nullptr;
    if (!field)
        return false;
    switch (key) {
    case VirtualKey::kLeft:
        field->MoveCursor(-1, 0);
        return true;
    case VirtualKey::kRight:
        field->MoveCursor(1, 0);
        return true;
    case VirtualKey::kUp:
        field->MoveCursor(0, 1);
        return true;
    case VirtualKey::kDown:
        field->MoveCursor(0, -1);
        return true;
    case VirtualKey::kSpace:
    case VirtualKey::kReturn:
        field->SelectAtCursor();
        return true;
    case VirtualKey::kBack:
        field->ClearSelectionFromKeyboard();
        return true;
    default:
        return false;
    }
}

bool GameMgrCtrl::OnKeyUp(int key) {
    if (key == kKeyControl) {
        GameLogic* logic = mgr_.Logic();
        if (logic && !logic->IgnoresFastRise())
            logic->StopFastRise();
    }
    return true;
}

bool GameMgrCtrl::OnMouseDown(int button, int x, int y) {
    if (GameLogic* logic = mgr_.Logic())
        if (GameField* field = logic->GetField())
            field->OnMouseDown(button, {x, y});
    return true;
}

void GameMgrCtrl::Update(float) {
    if (GameLogic* logic = mgr_.Logic())
        if (GameField* field = logic->GetField())
            field->FollowRise();
    if (!quitBox_)
        return;
    const int result = mgr_.Boxes().MsgBoxResultOf(quitBox_);
    if (result == MsgBoxResult::kNone)
        return;
    mgr_.Boxes().CloseMsgBox(quitBox_);
    quitBox_ = 0;
    if (result == MsgBoxResult::kYes)
        mgr_.RequestEnd();
    else
        mgr_.SetPaused(false);
}
