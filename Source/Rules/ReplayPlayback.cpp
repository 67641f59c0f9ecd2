#include "Rules/ReplayPlayback.h"

#include "Rules/GameField.h"
#include "Rules/GameLogic.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"

#include <algorithm>
#include <limits>

bool ReplayPlayback::SetSpeed(int factor) {
    if (std::find(std::begin(kSpeeds), std::end(kSpeeds), factor) == std::end(kSpeeds))
        return false;
    speed_ = factor;
    return true;
}

bool ReplayPlayback::ApplyInputs(GameMgr& mgr) {
    while (next_ < replay_.steps.size()) {
        const ReplayStep& step = replay_.steps[next_];
        if (step.kind == ReplayStep::Kind::kFrame)
            return !mgr.HasPendingRequest();
        ++next_;
        GameLogic* logic = mgr.Logic();
        GameField* field = logic ? logic->GetField() : nullptr;
        // A match's field stood elsewhere on the match's screen: its presses move with it.
        Point shift;
        if (field && replay_.versus)
            shift = {field->rect.x - replay_.versus->fieldAt.x, field->rect.y - replay_.versus->fieldAt.y};
        switch (step.kind) {
        case ReplayStep::Kind::kPress:
            if (field)
                field->OnMouseDown(step.flags, {step.x + shift.x, step.y + shift.y});
            break;
        case ReplayStep::Kind::kCursorPress:
            if (field)
                field->PressFromCursor({step.x + shift.x, step.y + shift.y});
            break;
        case ReplayStep::Kind::kCursorMove:
            if (field)
                field->MoveCursor(step.x, step.y);
            break;
        case ReplayStep::Kind::kFastRise:
            if (logic && !logic->IgnoresFastRise()) {
                if (step.flags)
                    logic->StartFastRise();
                else
                    logic->StopFastRise();
            }
            break;
        case ReplayStep::Kind::kBoxAnswer:
            // The answer is taken as the recorded game took it: in a frame of its own.
            answer_ = step.flags;
            mgr.RunFrame(0.0f);
            break;
        case ReplayStep::Kind::kMatch:
            if (step.flags == ReplayStep::kRowAnnounced) {
                ++announced_;
            } else if (step.flags == ReplayStep::kRowLanded) {
                ++landed_;
                if (auto* product = dynamic_cast<GameLogicProduct*>(logic))
                    product->ReceiveAttackRow();
            } else if (step.flags == ReplayStep::kAttackSent) {
                ++sent_;
            }
            break;
        case ReplayStep::Kind::kFrame:
            break;
        }
    }
    return false;
}

double ReplayPlayback::WatchingLength(const ReplayStep& frame) const {
    if (!(frame.flags & ReplayStep::kPaused))
        return frame.seconds;
    const double before = inRecordedPause_ ? pausedFor_ : 0.0;
    return std::clamp(kLongestShownPause - before, 0.0, static_cast<double>(frame.seconds));
}

void ReplayPlayback::RunFrame(GameMgr& mgr) {
    const ReplayStep& frame = replay_.steps[next_++];
    controlDown_ = (frame.flags & ReplayStep::kControlDown) != 0;
    const bool paused = (frame.flags & ReplayStep::kPaused) != 0;
    pausedFor_ = paused ? (inRecordedPause_ ? pausedFor_ : 0.0) + frame.seconds : 0.0;
    inRecordedPause_ = paused;
    mgr.SetPaused(paused);
    position_ += frame.seconds;
    mgr.RunFrame(frame.seconds);
}

void ReplayPlayback::Advance(GameMgr& mgr, float seconds) {
    if (paused_)
        return;
    owed_ += static_cast<double>(seconds) * speed_;
    while (true) {
        if (!ApplyInputs(mgr)) {
            next_ = replay_.steps.size();
            mgr.RequestEnd();
            return;
        }
        const double length = WatchingLength(replay_.steps[next_]);
        if (length > owed_)
            return;
        owed_ -= length;
        RunFrame(mgr);
    }
}

void ReplayPlayback::RunToEnd(GameMgr& mgr) {
    const bool wasPaused = paused_;
    paused_ = false;
    owed_ = std::numeric_limits<double>::infinity();
    Advance(mgr, 0.0f);
    owed_ = 0;
    paused_ = wasPaused;
    // The end asked for runs at the next update.
    mgr.RunFrame(0.0f);
}

std::optional<ReplayOutcome> RunReplayHeadless(const GameReplay& replay) {
    GameMgr mgr;
    if (!mgr.StartReplay(replay))
        return std::nullopt;
    if (ReplayPlayback* playback = mgr.Playback())
        playback->RunToEnd(mgr);
    return mgr.ReplayedOutcome();
}
