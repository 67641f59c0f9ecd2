#include "Rules/GameLogic.h"

#include "Core/Translate.h"
#include "Rules/GameEvents.h"
#include "Rules/GameField.h"
#include "Rules/GameMgr.h"
#include "Rules/GameServices.h"

#include <algorithm>
#include <cmath>

int GameLogic::OnBlockDeselected(GameFieldBlock*) {
    return SelectAction::kRefuse;
}

void GameLogic::Update(float seconds) {
    if (!mgr_.IsPaused()) {
        // The limit is checked against the play time every frame, not when the clock next
        // changes, so a game ends on its last second and never a second late.
        const bool timeUp = timeLimit > 0 && mgr_.Elapsed() >= static_cast<float>(timeLimit);
        RefreshClock(timeUp);
        if (GameEventSink* sink = mgr_.EventSink()) {
            // A match decides its own end: the clock and the top are only reported.
            if (!toppedOutReported && IsLost()) {
                toppedOutReported = true;
                sink->OnToppedOut();
            }
            if (toppedOutReported)
                return;
        } else if (timeUp || IsLost()) {
            GameOver();
        }
    }
    UpdatePlay(seconds);
}

float GameLogic::SecondsUnchanged() {
    const GameField* field = GetField();
    if (!field)
        return 0.0f;
    // The clock changes on the next whole second of play (the time limit is a whole second too).
    const float elapsed = mgr_.Elapsed();
    return std::min(field->SecondsUnchanged(), std::floor(elapsed) + 1.0f - elapsed);
}

void GameLogic::RefreshClock(bool timeUp) {
    if (!screen)
        return;
    // The clock follows the play time's whole seconds, so it neither skips nor repeats one.
    const auto t = static_cast<uint32_t>(mgr_.Elapsed());
    if (t == shownSecond && !timeUp)
        return;
    shownSecond = t;
    screen->ShowClock(ClockReading(t, timeUp));
}

uint32_t GameLogic::ClockReading(uint32_t wholeSeconds, bool timeUp) const {
    if (timeLimit == 0)
        return wholeSeconds;
    // Seconds played are counted down from the limit: after 0.4 s of a minute, 59.6 s are left,
    // which shows as 1:00.
    return timeUp || wholeSeconds >= timeLimit ? 0 : timeLimit - wholeSeconds;
}

void GameLogic::ShowStartClock() {
    shownSecond = 0;
    if (screen)
        screen->ShowClock(ClockReading(0, false));
}

void GameLogic::GameOver() {
    MsgBoxHandle box =
        mgr_.Boxes().CreateOptionsMsgBox(TrMark(u"Game Over"), TrMark(u"Retry"), TrMark(u"Quit"), {});
    if (!box) {
        // Nobody can be asked whether to retry: the game is over.
        mgr_.RequestEnd();
        return;
    }
    GameMgr& mgr = mgr_;
    // Showing the box pauses the game until it is answered.
    mgr_.ShowMessage(box, [&mgr](int result) {
        if (result == MsgBoxResult::kOption1)
            mgr.RequestRestart();
        else if (result == MsgBoxResult::kOption2)
            mgr.RequestEnd();
    });
}
