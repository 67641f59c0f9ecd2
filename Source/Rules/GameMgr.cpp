#include "Rules/GameMgr.h"

#include "Core/Logger.h"
#include "Rules/GameEvents.h"
#include "Rules/GameLogic.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameModes.h"
#include "Rules/GameSessionStatsMult.h"
#include "Rules/ReplayPlayback.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr const char16_t* kLogSource = u"Source/GameMgr";

template <typename Port, typename Null> Port* OrNull(Port* port) {
    static Null null;
    return port ? port : &null;
}
} // namespace

GameMgr& GameMgr::Get() {
    static GameMgr mgr;
    return mgr;
}

GameMgr::GameMgr() {
    SetPorts({});
}

GameMgr::~GameMgr() {
    FinishRunningGame();
    SetProfile(nullptr);
}

void GameMgr::SetPorts(const GamePorts& ports) {
    ports_.screens = OrNull<GameScreens, NullGameScreens>(ports.screens);
    ports_.boxes = OrNull<GameBoxes, NullGameBoxes>(ports.boxes);
    ports_.sounds = OrNull<GameSounds, NullGameSounds>(ports.sounds);
    ports_.music = OrNull<GameMusicPlayer, NullGameMusicPlayer>(ports.music);
    ports_.input = OrNull<GameInput, NullGameInput>(ports.input);
}

void GameMgr::SetProfile(std::unique_ptr<IGameProfile> profile) {
    if (profile_ && profile_ != profile) {
        profile_->Save();
        profile_.reset();
    }
    profile_ = std::move(profile);
}

std::unique_ptr<GameLogic> GameMgr::MakeLogic(GameType type) {
    const GameModeVariant* variant = FindGameVariant(type);
    if (!variant)
        return nullptr;
    if (variant->testsMayReplace && logicFactory_)
        return logicFactory_(type, *this);
    return variant->makeLogic(*this);
}

int GameMgr::StartGame(GameType type, const PracticeParameters& params, const GameFocus& focus) {
    focus_ = focus;
    practice_ = params;
    elapsed_ = 0;
    running_ = true;
    paused_ = false;
    Cleanup();

    // The caller has asked for the in-game screen, which shows at the next frame: the screen
    // showing now is the menu a failed start goes back to.
    returnLayout_ = Screens().CurrentLayout();

    if (!FindGameMode(type)) {
        LOG_ERROR(u"No game of the type 0x%04X exists.", static_cast<unsigned>(type));
        AbandonStart(false);
        return 0;
    }
    logic_ = MakeLogic(type);
    if (!logic_) {
        LOG_ERROR(u"No game logic for the game type 0x%04X.", static_cast<unsigned>(type));
        AbandonStart(false);
        return 0;
    }

    gameMusic_ = Music().HasMusic(GameResources::kMusicGame) ? GameResources::kMusicGame : 0;
    dangerMusic_ = Music().HasMusic(GameResources::kMusicDanger) ? GameResources::kMusicDanger : 0;
    Music().PlayMenuMusic(0);
    if (gameMusic_) {
        Music().PlayStream(gameMusic_, true, 0.0f);
        Music().SetStreamVolume(gameMusic_, 0.5f);
    }
    if (dangerMusic_) {
        Music().PlayStream(dangerMusic_, true, 0.0f);
        Music().SetStreamVolume(dangerMusic_, 0.0f);
    }

    // Practice and learning-assistance games keep the products they were given for their whole
    // length; every other game follows the level rules of its difficulty.
    if (GameVariant(type) == kVariantPractice || GameVariant(type) == kVariantLearning)
        if (auto* product = dynamic_cast<GameLogicProduct*>(logic_.get()))
            product->SetPracticeParameters(params);

    logic_->type = type;
    logic_->timeLimit = TimeLimitFor(type);
    logic_->screen = Screens().InGameDisplay();
    if (!StartLogic()) {
        LOG_ERROR(u"The game of type 0x%04X could not be started.", static_cast<unsigned>(type));
        AbandonStart(true);
        return 0;
    }
    return 1;
}

bool GameMgr::StartLogic() {
    logic_->random.Seed(seed_ ? *seed_ : static_cast<uint32_t>(std::rand()));
    logic_->toppedOutReported = false;
    if (!logic_->Start())
        return false;
    if (replaying_ && playback_)
        logic_->SetBesideBlockPlace(playback_->Replay().sumBlock);
    BeginRecording();
    return true;
}

SessionTime GameMgr::Now() const {
    return replaying_ && playback_ ? playback_->Replay().startTime : SessionTime::Now();
}

void GameMgr::BeginRecording() {
    recording_.reset();
    if (replaying_ || (eventSink_ && !versus_) || !logic_ || IsLesson(logic_->type))
        return;
    GameReplay replay;
    if (eventSink_)
        replay.versus = versus_;
    replay.type = logic_->type;
    replay.difficulty = difficulty_;
    replay.timeLimit = logic_->timeLimit;
    replay.seed = logic_->random.SeedUsed();
    replay.practice = practice_;
    replay.sumBlock = logic_->BesideBlockPlace().value_or(Point{});
    replay.focusMark = focus_.focusMark;
    replay.note = focus_.note;
    if (const GameSessionStatsMult* stats = logic_->ProductStats())
        replay.startTime = stats->startTime;
    else if (const GameSessionStatsAdd* stats = logic_->AdditionStats())
        replay.startTime = stats->startTime;
    else
        replay.startTime = SessionTime::Now();
    recording_ = std::move(replay);
}

void GameMgr::FinishRecording() {
    if (!recording_)
        return;
    GameReplay replay = std::move(*recording_);
    recording_.reset();
    if (!logic_)
        return;
    if (const GameSessionStatsMult* stats = logic_->ProductStats())
        replay.outcome = OutcomeOf(*stats);
    else if (const GameSessionStatsAdd* stats = logic_->AdditionStats())
        replay.outcome = OutcomeOf(*stats);
    else
        return;
    // A game ended before any time was played leaves no record, and so no replay.
    if (!(replay.outcome.playTime > 0))
        return;
    if (profile_)
        profile_->KeepReplay(replay);
    lastRecording_ = std::move(replay);
}

namespace {
class UnheardEvents : public GameEventSink {
public:
    void OnClear(const ClearReport&) override {}
    void OnMistake() override {}
    void OnToppedOut() override {}
};
} // namespace

void GameMgr::SetRecordedVersusEnd(bool decided, uint8_t end, int8_t winner, int8_t who) {
    if (recording_ && recording_->versus) {
        VersusReplay& match = *recording_->versus;
        match.decided = decided;
        match.end = end;
        match.winner = winner;
        match.who = who;
    }
}

void GameMgr::SetRecordedFieldPlace(Point topLeft) {
    if (recording_ && recording_->versus)
        recording_->versus->fieldAt = topLeft;
}

int GameMgr::StartReplay(const GameReplay& replay) {
    if (running_)
        FinishRunningGame();
    saved_ = {difficulty_, timeLimit_, seed_, ports_.input, ports_.boxes, eventSink_};
    if (replay.versus) {
        if (!watchedMatchSink_)
            watchedMatchSink_ = std::make_unique<UnheardEvents>();
        eventSink_ = watchedMatchSink_.get();
    }
    difficulty_ = replay.difficulty;
    timeLimit_ = replay.timeLimit;
    seed_ = replay.seed;
    playback_ = std::make_unique<ReplayPlayback>(replay);
    ports_.input = playback_.get();
    ports_.boxes = playback_.get();
    replaying_ = true;
    replayedOutcome_.reset();
    const int started = StartGame(replay.type, replay.practice, GameFocus{replay.focusMark, replay.note});
    if (!started)
        EndReplay();
    return started;
}

void GameMgr::EndReplay() {
    if (!replaying_)
        return;
    replaying_ = false;
    difficulty_ = saved_.difficulty;
    timeLimit_ = saved_.timeLimit;
    seed_ = saved_.seed;
    ports_.input = saved_.input ? saved_.input : ports_.input;
    ports_.boxes = saved_.boxes ? saved_.boxes : ports_.boxes;
    eventSink_ = saved_.eventSink;
    paused_ = false;
}

uint32_t GameMgr::TimeLimitFor(GameType type) const {
    // A lesson waits for the player to read and try; it shows no clock and has no limit.
    return IsLesson(type) ? 0 : timeLimit_;
}

void GameMgr::StopGameMusic() {
    if (gameMusic_)
        Music().FadeOutStream(gameMusic_, 0.75f);
    if (dangerMusic_)
        Music().FadeOutStream(dangerMusic_, 0.75f);
    gameMusic_ = dangerMusic_ = 0;
    Music().PlayMenuMusic(GameResources::kMusicMenu);
}

void GameMgr::AbandonStart(bool musicChanged) {
    if (musicChanged)
        StopGameMusic();
    Cleanup();
    running_ = false;
    // Nothing runs on the in-game screen: the player goes back to where Play was pressed.
    ReturnToMenu(returnLayout_);
}

void GameMgr::ReturnToMenu(int layout) {
    if (layout < 0 || layout == GameLayouts::kInGame || !Screens().HasLayout(layout))
        layout = GameLayouts::kTitle;
    Screens().SwitchToLayout(layout);
}

void GameMgr::RequestEnd() {
    if (running_) {
        endRequested_ = true;
        return;
    }
    // The main loop updates the manager only while a game runs, so an end asked for with no
    // game would never be acted on: leave the in-game screen now.
    paused_ = false;
    ReturnToMenu(GameLayouts::kTitle);
}

void GameMgr::Update(float seconds) {
    if (replaying_ && running_ && !endRequested_ && playback_)
        playback_->Advance(*this, seconds);
    else
        RunFrame(seconds);
}

void GameMgr::RunFrame(float seconds) {
    if (endRequested_) {
        running_ = false;
        if (logic_) {
            logic_->End();
            FinishRecording();
            const GameType type = logic_->type;
            if (replaying_) {
                if (const GameSessionStatsMult* stats = logic_->ProductStats())
                    replayedOutcome_ = OutcomeOf(*stats);
                else if (const GameSessionStatsAdd* stats = logic_->AdditionStats())
                    replayedOutcome_ = OutcomeOf(*stats);
                // The watcher goes back to where Watch was pressed.
                ReturnToMenu(returnLayout_);
            } else if (IsLesson(type)) {
                Screens().SwitchToLayout(GameLayouts::kTitle);
            } else {
                Screens().SwitchToLayout(GameLayouts::kResults);
                // Every game with a record shows it, practice and learning assistance included;
                // the record's type word gives the heading.
                if (Screens().HasLayout(GameLayouts::kResults)) {
                    if (const GameSessionStatsMult* stats = logic_->ProductStats())
                        Screens().ShowProductResults(*stats);
                    else if (const GameSessionStatsAdd* stats = logic_->AdditionStats())
                        Screens().ShowAdditionResults(*stats);
                }
            }
        }
        StopGameMusic();
        Cleanup();
        EndReplay();
        return;
    }

    if (restartRequested_) {
        restartRequested_ = false;
        paused_ = false;
        if (logic_) {
            // The attempt that ended is recorded like any finished game before the next begins.
            logic_->End();
            FinishRecording();
            elapsed_ = 0;
            logic_->shownSecond = 0;
            logic_->timeLimit = TimeLimitFor(logic_->type);
            logic_->screen = Screens().InGameDisplay();
            StartLogic();
        }
    }

    if (messageBox_) {
        const int result = Boxes().MsgBoxResultOf(messageBox_);
        if (result == MsgBoxResult::kNone)
            return;
        // Detach first: the handler may open the next box.
        const MsgBoxHandle box = messageBox_;
        MessageHandler handler = std::move(messageHandler_);
        messageBox_ = 0;
        messageHandler_ = nullptr;
        paused_ = false;
        RecordStep(
            {ReplayStep::Kind::kBoxAnswer, 0.0f, static_cast<uint8_t>(std::clamp(result, 0, 6)), 0, 0});
        Boxes().CloseMsgBox(box);
        if (handler)
            handler(result);
        return;
    }

    if (recording_)
        recording_->steps.push_back(ReplayStep::Frame(seconds, paused_, Input().IsControlKeyDown()));
    if (!paused_)
        elapsed_ += seconds;
    if (logic_)
        logic_->Update(seconds);
}

float GameMgr::SecondsUnchanged() {
    if (!running_ || paused_ || messageBox_ || endRequested_ || restartRequested_ || replaying_ ||
        eventSink_ || !logic_)
        return 0.0f;
    return logic_->SecondsUnchanged();
}

void GameMgr::CloseOpenMessage(bool warn) {
    if (!messageBox_)
        return;
    if (warn)
        LOG_WARNING(u"Closing message because a new one is to be opened.");
    const MsgBoxHandle box = messageBox_;
    MessageHandler handler = std::move(messageHandler_);
    messageBox_ = 0;
    messageHandler_ = nullptr;
    Boxes().CloseMsgBox(box);
    paused_ = false;
    if (handler)
        handler(MsgBoxResult::kNone);
}

void GameMgr::ShowMessage(MsgBoxHandle box, MessageHandler handler) {
    CloseOpenMessage(box != 0);
    if (!box)
        return;
    messageBox_ = box;
    messageHandler_ = std::move(handler);
    Boxes().ShowMsgBox(box);
    paused_ = true;
}

void GameMgr::FinishRunningGame() {
    if (logic_ && running_) {
        LOG_NOTE(u"The game still running ends with the program; it is recorded.");
        running_ = false;
        logic_->End();
        FinishRecording();
    }
    running_ = false;
    Cleanup();
    EndReplay();
}

void GameMgr::Cleanup() {
    CloseOpenMessage(false);
    recording_.reset();
    logic_.reset();
    gameMusic_ = 0;
    dangerMusic_ = 0;
    endRequested_ = false;
    restartRequested_ = false;
    elapsed_ = 0;
}
