#include "Rules/GameLogic.h"

#include "Rules/GameField.h"
#include "Rules/GameMgr.h"
#include "Rules/GameServices.h"

int GameLogic::OnBlockDeselected(GameFieldBlock*) {
    return SelectAction::kRefuse;
}

void GameLogic::Update(float seconds) {
    bool timeUp = false;
    if (screen && !mgr_.IsPaused()) {
        secondTimer += seconds;
        if (secondTimer >= 1.0f) {
            const auto t = static_cast<uint32_t>(mgr_.Elapsed());
            if (timeLimit > 0) {
                if (t < timeLimit) {
                    screen->ShowClock(timeLimit - t);
                } else {
                    screen->ShowClock(0);
                    timeUp = true;
                }
            } else {
                screen->ShowClock(t);
            }
            secondTimer = 0;
        }
    }
    if (!mgr_.IsPaused() && (timeUp || IsLost()))
        GameOver();
    UpdatePlay(seconds);
}

void GameLogic::GameOver() {
    mgr_.SetPaused(true);
    GameServices& services = mgr_.Services();
    MsgBoxHandle box = services.CreateOptionsMsgBox(u"Game Over", u"Retry", u"Quit", {});
    GameMgr& mgr = mgr_;
    mgr_.ShowMessage(box, [&mgr](int result) {
        if (result == MsgBoxResult::kOption1)
            mgr.RequestRestart();
        else if (result == MsgBoxResult::kOption2)
            mgr.RequestEnd();
    });
}
