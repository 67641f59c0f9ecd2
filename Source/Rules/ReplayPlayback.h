#pragma once
// Watching a recorded game: the game manager runs the recorded frames in order, each with its
// recorded length, and hands every recorded input to the field between them as it came. The
// watcher's own clock says how many frames are due: paused, none; at 2x or 4x, two or four times
// as many. While it plays, the Ctrl key the rules poll is the recorded one. A stretch in which the
// recorded game stood paused (a question left open for minutes, say) is shown for at most
// kLongestShownPause seconds of watching; its frames still all run, so the game goes as it went.
// A versus match's field takes the rows that landed on it where they landed, and the watcher is
// shown the rows announced and the attacks sent as the player saw them.
#include "Rules/GameReplay.h"
#include "Rules/GameServices.h"

#include <cstddef>

class GameMgr;

class ReplayPlayback : public GameInput, public GameBoxes {
public:
    static constexpr int kSpeeds[] = {1, 2, 4};
    static constexpr double kLongestShownPause = 2.0;

    explicit ReplayPlayback(GameReplay replay) : replay_(std::move(replay)) {}

    const GameReplay& Replay() const { return replay_; }
    // 1, 2 or 4; any other factor is refused.
    bool SetSpeed(int factor);
    int Speed() const { return speed_; }
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    bool Finished() const { return next_ >= replay_.steps.size(); }
    // Seconds of the recorded frames played so far.
    double Position() const { return position_; }
    // Whether the recorded game stood paused in the last frame that ran.
    bool InRecordedPause() const { return inRecordedPause_; }

    // Runs the steps that `seconds` more of watching (times the speed) bring due; when the last
    // one has run, or the game asked to end, the game is asked to end.
    void Advance(GameMgr& mgr, float seconds);
    // Runs every step left, and the end.
    void RunToEnd(GameMgr& mgr);

    // A match's field: the rows announced to it and not landed yet, the rows that landed and the
    // attacks it sent, so far.
    int32_t RowsComing() const { return announced_ > landed_ ? announced_ - landed_ : 0; }
    int32_t RowsLanded() const { return landed_; }
    int32_t AttacksSent() const { return sent_; }

    bool IsControlKeyDown() override { return controlDown_; }

    // The game's own boxes ("Game Over", "Level Completed!") stay unseen and take the recorded
    // answers.
    MsgBoxHandle CreateMsgBox(std::u16string_view, int) override { return ++lastBox_; }
    MsgBoxHandle CreateOptionsMsgBox(std::u16string_view, std::u16string_view, std::u16string_view,
                                     std::u16string_view) override {
        return ++lastBox_;
    }
    void ShowMsgBox(MsgBoxHandle) override {}
    int MsgBoxResultOf(MsgBoxHandle) override { return answer_; }
    void CloseMsgBox(MsgBoxHandle) override { answer_ = MsgBoxResult::kNone; }

private:
    // Runs the inputs up to the next frame; false when none is left or the game asked to end.
    bool ApplyInputs(GameMgr& mgr);
    void RunFrame(GameMgr& mgr);
    // The seconds of watching the next frame takes: its length, or less within a long pause.
    double WatchingLength(const ReplayStep& frame) const;

    GameReplay replay_;
    size_t next_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    bool controlDown_ = false;
    double owed_ = 0;
    double position_ = 0;
    bool inRecordedPause_ = false;
    double pausedFor_ = 0; // recorded seconds of the pause the last frames belong to
    int32_t announced_ = 0;
    int32_t landed_ = 0;
    int32_t sent_ = 0;
    MsgBoxHandle lastBox_ = 0;
    int answer_ = MsgBoxResult::kNone;
};

// Plays a replay through on a manager of its own, with no screen, sound or profile; the outcome
// the game reached, or none when it could not be started.
std::optional<ReplayOutcome> RunReplayHeadless(const GameReplay& replay);
