#pragma once
// The owner of the game in progress: the logged-in player, the chosen difficulty and time limit,
// starting a game by type word, running it every frame, pausing it under message boxes, and
// handing the results on when it ends.
#include "Rules/GameDefines.h"
#include "Rules/GameReplay.h"
#include "Rules/GameServices.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameEventSink;
class GameLogic;
class ReplayPlayback;

// What a learning-assistance game is about: the tag its session record keeps in focusMark, and a
// short note shown beside the field for as long as the game (and each retry of it) runs.
struct GameFocus {
    uint32_t focusMark = 0;
    std::u16string note;
};

class GameMgr {
public:
    using MessageHandler = std::function<void(int result)>;
    // Makes the logics of the tutorials and the addition game in place of the manager (tests).
    using LogicFactory = std::function<std::unique_ptr<GameLogic>(GameType type, GameMgr& mgr)>;

    // The process-wide manager.
    static GameMgr& Get();

    GameMgr();
    virtual ~GameMgr();
    GameMgr(const GameMgr&) = delete;
    GameMgr& operator=(const GameMgr&) = delete;

    // Starts a game; returns 1 when it runs, 0 otherwise. Practice and learning-assistance games
    // take their products from `params`; the focus is kept for the game's record and screen.
    int StartGame(GameType type, const PracticeParameters& params = PracticeParameters{},
                  const GameFocus& focus = GameFocus{});
    // One frame of the main loop; while a replay plays, the frames it brings due.
    virtual void Update(float seconds);
    // One frame of the game of `seconds`: what Update runs when no replay plays.
    void RunFrame(float seconds);
    // How many seconds of play a running game's screen surely stays as it is while nobody
    // touches it; 0 when it may change in any frame (and while a box, a replay or a match is on).
    float SecondsUnchanged();
    // Opens a box over the game and pauses it; the handler hears the answer once, or -1 when the
    // box is closed unanswered. A box handle of 0 only closes the open box.
    void ShowMessage(MsgBoxHandle box, MessageHandler handler);
    // Ends the game at the next update; with no game running, leaves the in-game screen at once.
    void RequestEnd();
    void RequestRestart() { restartRequested_ = true; }
    // Saves and drops the current player before taking the new one.
    void SetProfile(std::unique_ptr<IGameProfile> profile);
    // Ends a game still running, its record going to the player like any finished game's, with
    // no results and no change of screen: the program is closing under it.
    void FinishRunningGame();
    void Cleanup();

    GameLogic* Logic() const { return logic_.get(); }
    bool IsRunning() const { return running_; }
    bool IsPaused() const { return paused_; }
    // An end or a restart waits for the next update.
    bool HasPendingRequest() const { return endRequested_ || restartRequested_; }
    void SetPaused(bool paused) { paused_ = paused; }
    float Elapsed() const { return elapsed_; }
    IGameProfile* Profile() const { return profile_.get(); }
    const GameFocus& Focus() const { return focus_; }
    int32_t Difficulty() const { return difficulty_; }
    void SetDifficulty(int32_t difficulty) { difficulty_ = difficulty; }
    // The limit chosen for games; a game of `type` plays against TimeLimitFor(type).
    uint32_t TimeLimit() const { return timeLimit_; }
    uint32_t TimeLimitFor(GameType type) const;
    void SetTimeLimit(uint32_t seconds) { timeLimit_ = seconds; }
    // Resource ids of the two game tracks, 0 when not held.
    int GameMusic() const { return gameMusic_; }
    int DangerMusic() const { return dangerMusic_; }
    bool HasOpenMessage() const { return messageBox_ != 0; }

    // The screens, boxes, sound and keyboard the rules talk to; null ports until the application
    // wires its managers in, and a port left out of `ports` is its null one. The ports must
    // outlive the manager's use of them.
    void SetPorts(const GamePorts& ports);
    GameScreens& Screens() const { return *ports_.screens; }
    GameBoxes& Boxes() const { return *ports_.boxes; }
    GameSounds& Sounds() const { return *ports_.sounds; }
    GameMusicPlayer& Music() const { return *ports_.music; }
    GameInput& Input() const { return *ports_.input; }
    // Every port, none of them null.
    const GamePorts& Ports() const { return ports_; }
    void SetLogicFactory(LogicFactory factory) { logicFactory_ = std::move(factory); }

    // The seed of the games started from now on (and their retries); none: each start takes a
    // fresh seed from the program's random numbers, as a single player's games do.
    void SetSeed(std::optional<uint32_t> seed) { seed_ = seed; }
    // Who hears of clears, mistakes and the top being reached; none for a single player's game.
    // With a listener the game neither asks "Game Over" nor ends by its clock: the listener ends
    // it. It must outlive the manager's use of it.
    void SetEventSink(GameEventSink* sink) { eventSink_ = sink; }
    GameEventSink* EventSink() const { return eventSink_; }

    // Every game a player starts, lessons and matches aside, is recorded from its start to its
    // end: its start, each frame and each input reaching the field. A finished recording goes to
    // the profile beside the game's record, and stays here as the last one.
    void RecordStep(const ReplayStep& step) {
        if (recording_)
            recording_->steps.push_back(step);
    }
    bool IsRecording() const { return recording_.has_value(); }
    // The games started from now on are a side of a versus match, played with an event listener:
    // they are recorded too, with the match they belong to (none: a listener's games are not).
    void SetVersusRecording(std::optional<VersusReplay> match) { versus_ = std::move(match); }
    // How the match of the game being recorded ended; kept with its recording when it ends.
    void SetRecordedVersusEnd(bool decided, uint8_t end, int8_t winner, int8_t who);
    // Where the match's screen put the field of the game being recorded.
    void SetRecordedFieldPlace(Point topLeft);
    // The recording of the last game that ended, none before one has.
    const GameReplay* LastRecording() const { return lastRecording_ ? &*lastRecording_ : nullptr; }
    // Plays a recorded game again, as it was: its difficulty, limit, seed and inputs, the choices
    // of the player left as they were. Nothing it does is recorded or kept in any history, and
    // when it ends the screen it was started from comes back. Returns 1 when it runs.
    int StartReplay(const GameReplay& replay);
    bool IsReplaying() const { return replaying_; }
    ReplayPlayback* Playback() const { return replaying_ ? playback_.get() : nullptr; }
    // What the last replay that ended came to.
    std::optional<ReplayOutcome> ReplayedOutcome() const { return replayedOutcome_; }
    // The time a game takes as its start: now, or the recorded one while a replay plays.
    SessionTime Now() const;
    // Where a finished game's record goes: the player's profile, none while a replay plays.
    IGameProfile* RecordTo() const { return replaying_ ? nullptr : profile_.get(); }

private:
    void BeginRecording();
    void FinishRecording();
    void EndReplay();
    std::unique_ptr<GameLogic> MakeLogic(GameType type);
    // Seeds the logic's draws and starts it.
    bool StartLogic();
    void CloseOpenMessage(bool warn);
    // Fades both game tracks out and brings the menu music back.
    void StopGameMusic();
    // A start that found nothing to run: back to idle, the menu music and the menu the player
    // came from.
    void AbandonStart(bool musicChanged);
    // Switches to a menu screen; the title screen when `layout` is none or the in-game screen.
    void ReturnToMenu(int layout);

    float elapsed_ = 0;
    std::unique_ptr<GameLogic> logic_;
    bool running_ = false;
    bool endRequested_ = false;
    bool restartRequested_ = false;
    bool paused_ = false;
    std::unique_ptr<IGameProfile> profile_;
    GameFocus focus_;
    int32_t difficulty_ = 2;
    uint32_t timeLimit_ = 0;
    MsgBoxHandle messageBox_ = 0;
    MessageHandler messageHandler_;
    int gameMusic_ = 0;
    int dangerMusic_ = 0;
    int returnLayout_ = -1;
    GamePorts ports_;
    LogicFactory logicFactory_;
    std::optional<uint32_t> seed_;
    GameEventSink* eventSink_ = nullptr;
    PracticeParameters practice_;
    std::optional<VersusReplay> versus_;
    std::optional<GameReplay> recording_;
    std::optional<GameReplay> lastRecording_;
    // The playback outlives the replay's end by a little: it may be what asked for the end.
    std::unique_ptr<ReplayPlayback> playback_;
    bool replaying_ = false;
    std::optional<ReplayOutcome> replayedOutcome_;
    // The player's own choices, given back when a replay ends.
    struct SavedChoices {
        int32_t difficulty = 2;
        uint32_t timeLimit = 0;
        std::optional<uint32_t> seed;
        GameInput* input = nullptr;
        GameBoxes* boxes = nullptr;
        GameEventSink* eventSink = nullptr;
    } saved_;
    // What a watched match field's game tells: nothing anyone acts on. With it, the game takes
    // its top and its clock as it did in the match, where a listener decided the end.
    std::unique_ptr<GameEventSink> watchedMatchSink_;
};
