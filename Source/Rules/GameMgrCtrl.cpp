#include "Rules/GameMgrCtrl.h"

#include "Rules/GameField.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"
#include "Rules/ReplayPlayback.h"

GameMgrCtrl::GameMgrCtrl(GameMgr& mgr) : mgr_(mgr) {}

GameMgrCtrl::~GameMgrCtrl() {
    if (quitBox_)
        mgr_.Boxes().CloseMsgBox(quitBox_);
}

bool GameMgrCtrl::OnReplayKey(int key) {
    ReplayPlayback* playback = mgr_.Playback();
    switch (key) {
    case kKeyEscape:
        mgr_.RequestEnd();
        return true;
    case VirtualKey::kSpace:
    case kKeyPause:
        if (playback)
            playback->SetPaused(!playback->Paused());
        return true;
    case '1':
    case '2':
    case '4':
        if (playback)
            playback->SetSpeed(key - '0');
        return true;
    case VirtualKey::kLeft:
    case VirtualKey::kRight:
    case VirtualKey::kUp:
    case VirtualKey::kDown:
    case VirtualKey::kReturn:
    case VirtualKey::kBack:
    case kKeyControl:
        return true; // the game's own keys do nothing to a game being watched
    default:
        return false; // the volume keys and the like work as anywhere
    }
}

bool GameMgrCtrl::OnKeyDown(int key) {
    if (mgr_.IsReplaying())
        return OnReplayKey(key);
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
            mgr_.RecordStep({ReplayStep::Kind::kFastRise, 0.0f, 1, 0, 0});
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
    if (key == kKeyControl && !mgr_.IsReplaying()) {
        GameLogic* logic = mgr_.Logic();
        if (logic && !logic->IgnoresFastRise()) {
            mgr_.RecordStep({ReplayStep::Kind::kFastRise, 0.0f, 0, 0, 0});
            logic->StopFastRise();
        }
    }
    return true;
}

bool GameMgrCtrl::OnMouseDown(int button, int x, int y) {
    if (mgr_.IsReplaying())
        return true; // a game being watched is not played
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
