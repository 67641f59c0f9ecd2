#include "Rules/GameMgrCtrl.h"

#include "Rules/GameField.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"

GameMgrCtrl::GameMgrCtrl(GameMgr& mgr) : mgr_(mgr) {}

GameMgrCtrl::~GameMgrCtrl() {
    if (quitBox_)
        mgr_.Services().CloseMsgBox(quitBox_);
}

Rect GameMgrCtrl::GetRect() const {
    Rect screen = mgr_.Services().ScreenRect();
    return {0, 0, screen.width, screen.height};
}

bool GameMgrCtrl::OnKeyDown(int key) {
    if (key == kKeyEscape && !quitBox_) {
        GameServices& services = mgr_.Services();
        quitBox_ = services.CreateMsgBox(kQuitQuestion, MsgBoxButtons::kYesNo);
        if (quitBox_) { // without a box to answer, pausing would freeze the game for good
            mgr_.SetPaused(true);
            services.ShowMsgBox(quitBox_);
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
    return false;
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

void GameMgrCtrl::Draw() {
    if (GameLogic* logic = mgr_.Logic())
        if (GameField* field = logic->GetField())
            field->Draw();
}

void GameMgrCtrl::Update(float) {
    if (!quitBox_)
        return;
    GameServices& services = mgr_.Services();
    const int result = services.MsgBoxResultOf(quitBox_);
    if (result == MsgBoxResult::kNone)
        return;
    services.CloseMsgBox(quitBox_);
    quitBox_ = 0;
    if (result == MsgBoxResult::kYes)
        mgr_.RequestEnd();
    else
        mgr_.SetPaused(false);
}
