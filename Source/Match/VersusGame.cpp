#include "Match/VersusGame.h"

#include "Rules/GameDefines.h"
#include "Rules/GameFieldMult.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"

#include <algorithm>
#include <limits>

// A side's screens: its own read-outs, no screens to switch to (the versus screen shows both
// sides); its finished game's record is kept for the results. Boxes are the null ones (no box asks
// anything during a match); sounds and the keyboard are the screen's, and the music is given to
// the first side played here alone, so one game track plays for both and the results stop it.
class VersusGame::SideScreens : public GameScreens {
public:
    SideScreens(GameScreens& base, Side& side) : base_(base), side_(side) {}

    GameDisplay* InGameDisplay() override { return &side_.display; }
    int CurrentLayout() override { return base_.CurrentLayout(); }
    void SwitchToLayout(int) override {}
    bool HasLayout(int layoutId) override { return layoutId == GameLayouts::kResults; }
    void ShowProductResults(const GameSessionStatsMult& stats) override { side_.record = stats; }
    void ShowAdditionResults(const GameSessionStatsAdd&) override {}

private:
    GameScreens& base_;
    Side& side_;
};

// A side's game reports to the referee, or to whoever referees a networked match. A clear
// continues a chain when the game's combo chain is running after it: the game counts the links
// after the first clear, so a chain of length n is the game's chain n - 1.
class VersusGame::SideEvents : public GameEventSink {
public:
    SideEvents(VersusGame& game, int side) : game_(game), side_(side) {}
    void OnClear(const ClearReport& clear) override {
        if (game_.reportTo_)
            game_.reportTo_->OnClear(clear);
        else
            game_.referee_.Cleared(side_, static_cast<int32_t>(clear.chain) + 1,
                                   static_cast<int32_t>(clear.factors),
                                   static_cast<int32_t>(clear.scoreAfter));
    }
    void OnMistake() override {
        if (game_.reportTo_)
            game_.reportTo_->OnMistake();
        else
            game_.referee_.Mistake(side_);
    }
    void OnToppedOut() override {
        if (game_.reportTo_)
            game_.reportTo_->OnToppedOut();
        else
            game_.referee_.ToppedOut(side_);
    }

private:
    VersusGame& game_;
    int side_;
};

namespace {
// The player's profile as a side's manager holds it: the manager gives its games to it and saves
// it, but the profile belongs to whoever logged the player in.
class BorrowedProfile : public IGameProfile {
public:
    explicit BorrowedProfile(IGameProfile& profile) : profile_(profile) {}
    bool InsertMultiplicationRecord(const GameSessionStatsMult& stats) override {
        return profile_.InsertMultiplicationRecord(stats);
    }
    bool AddAdditionRecord(const GameSessionStatsAdd& stats) override {
        return profile_.AddAdditionRecord(stats);
    }
    void Save() override { profile_.Save(); }
    void KeepReplay(const GameReplay& replay) override { profile_.KeepReplay(replay); }

private:
    IGameProfile& profile_;
};

static_assert(kVersusEndHighest == VersusReplay::kLastEnd, "a replay keeps every end of a match");

VersusResult ResultFor(const VersusOutcome& outcome, int side) {
    if (outcome.winner == VersusOutcome::kDraw)
        return VersusResult::kDrawn;
    return outcome.winner == side ? VersusResult::kWon : VersusResult::kLost;
}
} // namespace

VersusGame::VersusGame(const VersusStart& start, const GamePorts& ports, std::array<bool, 2> local,
                       std::array<IGameProfile*, 2> profiles)
    : start_(start), ports_(ports) {
    for (size_t i = 0; i < sides_.size(); ++i) {
        sides_[i].local = local[i];
        sides_[i].profile = profiles[i];
    }
    sides_[1].fieldAt = {660, 61};
    sides_[0].fieldAt = {90, 61};
    StartGames();
}

VersusGame::~VersusGame() {
    // Whatever was played is the players' history even when the match is left unfinished.
    for (int side = 0; side < 2; ++side) {
        if (GameLogicProduct* logic = Logic(side))
            logic->stats.focusMark = VersusFocusMark(VersusResult::kUnknown);
        if (GameMgr* mgr = Manager(side))
            mgr->FinishRunningGame();
    }
}

GameMgr* VersusGame::Manager(int side) const {
    return sides_[Index(side)].mgr.get();
}

GameLogicProduct* VersusGame::Logic(int side) const {
    const Side& s = sides_[Index(side)];
    return s.mgr ? dynamic_cast<GameLogicProduct*>(s.mgr->Logic()) : nullptr;
}

int VersusGame::RemoteSide() const {
    for (int side = 0; side < 2; ++side)
        if (!sides_[Index(side)].local)
            return side;
    return -1;
}

int VersusGame::FirstLocalSide() const {
    for (int side = 0; side < 2; ++side)
        if (sides_[Index(side)].local)
            return side;
    return -1;
}

void VersusGame::SetInput(int side, GameInput* input) {
    Side& s = sides_[Index(side)];
    s.input = input;
    if (s.mgr) {
        GamePorts ports = s.mgr->Ports();
        ports.input = input ? input : ports_.input;
        s.mgr->SetPorts(ports);
    }
}

void VersusGame::StartFastRise(int side) {
    GameLogicProduct* logic = Logic(side);
    if (!logic || logic->IsFastRiseOn())
        return;
    sides_[Index(side)].mgr->RecordStep({ReplayStep::Kind::kFastRise, 0.0f, 1, 0, 0});
    logic->StartFastRise();
}

void VersusGame::PlaceField(int side, Point topLeft) {
    Side& s = sides_[Index(side)];
    s.fieldAt = topLeft;
    if (GameLogicProduct* logic = Logic(side); logic && logic->field) {
        logic->field->SetRect({topLeft.x, topLeft.y, 5 * kBlockPixels, 12 * kBlockPixels});
        s.mgr->SetRecordedFieldPlace(topLeft);
    }
}

void VersusGame::StartGames() {
    referee_ =
        VersusReferee(VersusSettings{start_.countdownSeconds, static_cast<float>(start_.timeLimitSeconds)});
    finished_ = false;
    for (int side = 0; side < 2; ++side) {
        Side& s = sides_[Index(side)];
        s.record.reset();
        s.remote = FieldSnapshot{};
        s.display = VersusDisplay{};
        if (!s.local)
            continue;
        // The manager goes first: it holds the ports and the listener replaced below.
        s.mgr.reset();
        s.screens = std::make_unique<SideScreens>(*ports_.screens, s);
        s.events = std::make_unique<SideEvents>(*this, side);
        s.mgr = std::make_unique<GameMgr>();
        const bool playsMusic = side == FirstLocalSide();
        s.mgr->SetPorts(GamePorts{s.screens.get(), nullptr, ports_.sounds,
                                  playsMusic ? ports_.music : nullptr, s.input ? s.input : ports_.input});
        if (s.profile)
            s.mgr->SetProfile(std::make_unique<BorrowedProfile>(*s.profile));
        s.mgr->SetDifficulty(start_.difficulties[Index(side)]);
        // The referee keeps the match's clock: the games themselves run untimed.
        s.mgr->SetTimeLimit(0);
        s.mgr->SetSeed(start_.seed);
        s.mgr->SetEventSink(s.events.get());
        VersusReplay match;
        match.opponentDifficulty = start_.difficulties[Index(1 - side)];
        match.timeLimit = start_.timeLimitSeconds;
        match.side = static_cast<uint8_t>(side);
        match.opponent = start_.names[Index(1 - side)];
        s.mgr->SetVersusRecording(match);
        s.announcedRecorded = 0;
        s.sentRecorded = 0;
        s.mgr->StartGame(kModeKelvado);
        PlaceField(side, s.fieldAt);
    }
}

void VersusGame::Update(float seconds) {
    if (finished_)
        return;
    if (reportTo_) {
        if (referee_.IsPlaying())
            for (Side& s : sides_)
                if (s.mgr && s.mgr->IsRunning())
                    s.mgr->Update(seconds);
        return;
    }
    referee_.Update(seconds);
    if (referee_.IsPlaying())
        for (Side& s : sides_)
            if (s.mgr && s.mgr->IsRunning())
                s.mgr->Update(seconds);
    RecordMatchEvents();
    for (int side = 0; side < 2; ++side)
        for (int32_t rows = referee_.TakeLandingRows(side); rows > 0; --rows)
            LandRow(side);
    if (referee_.IsOver())
        FinishGames();
}

void VersusGame::Follow(const VersusReferee& referee) {
    if (finished_)
        return;
    referee_ = referee;
    RecordMatchEvents();
    if (referee_.IsOver())
        FinishGames();
}

void VersusGame::LandRows(int side, int32_t rows) {
    if (finished_)
        return;
    RecordMatchEvents();
    for (; rows > 0; --rows)
        LandRow(side);
}

void VersusGame::LandRow(int side) {
    GameLogicProduct* logic = Logic(side);
    if (!logic)
        return;
    // Where the row lands among the frames and clicks is what a replay needs to land it again.
    sides_[Index(side)].mgr->RecordStep(ReplayStep::Match(ReplayStep::kRowLanded));
    logic->ReceiveAttackRow();
}

void VersusGame::RecordMatchEvents() {
    for (int side = 0; side < 2; ++side) {
        Side& s = sides_[Index(side)];
        if (!s.mgr)
            continue;
        const VersusCounts& counts = referee_.Counts(side);
        const auto announced = counts.attacksReceived + static_cast<int32_t>(referee_.Warnings(side).size());
        for (; s.announcedRecorded < announced; ++s.announcedRecorded)
            s.mgr->RecordStep(ReplayStep::Match(ReplayStep::kRowAnnounced));
        for (; s.sentRecorded < counts.attacksSent; ++s.sentRecorded)
            s.mgr->RecordStep(ReplayStep::Match(ReplayStep::kAttackSent));
    }
}

void VersusGame::Forfeit(int side, VersusEnd reason) {
    referee_.Forfeit(side, reason);
    if (referee_.IsOver())
        FinishGames();
}

void VersusGame::Rematch(uint32_t seed) {
    if (!finished_)
        FinishGames();
    start_.seed = seed;
    StartGames();
}

FieldSnapshot VersusGame::Snapshot(int side) const {
    if (const GameLogicProduct* logic = Logic(side))
        return TakeFieldSnapshot(*logic);
    return sides_[Index(side)].remote;
}

void VersusGame::FinishGames() {
    if (finished_)
        return;
    finished_ = true;
    RecordMatchEvents();
    const VersusOutcome& outcome = referee_.Outcome();
    for (int side = 0; side < 2; ++side) {
        Side& s = sides_[Index(side)];
        GameLogicProduct* logic = Logic(side);
        if (!logic)
            continue;
        // The last picture stays on view under the results.
        s.remote = TakeFieldSnapshot(*logic);
        logic->stats.focusMark =
            VersusFocusMark(outcome.over ? ResultFor(outcome, side) : VersusResult::kUnknown);
        s.mgr->SetRecordedVersusEnd(outcome.over, static_cast<uint8_t>(outcome.reason),
                                    static_cast<int8_t>(outcome.winner), static_cast<int8_t>(outcome.who));
        s.mgr->RequestEnd();
        s.mgr->Update(0);
    }
}

void VersusGame::RemoteSnapshot(const FieldSnapshot& snapshot) {
    const int side = RemoteSide();
    if (side < 0)
        return;
    sides_[Index(side)].remote = snapshot;
    referee_.SetScore(
        side, static_cast<int32_t>(std::min<uint32_t>(snapshot.score, std::numeric_limits<int32_t>::max())));
}

void VersusGame::RemoteAttack() {
    if (const int side = RemoteSide(); side >= 0)
        referee_.AttackFrom(side);
}

void VersusGame::RemoteCounts(const VersusCounts& counts) {
    if (const int side = RemoteSide(); side >= 0)
        referee_.SetCounts(side, counts);
}

void VersusGame::RemoteEnd(const VersusOutcome& outcome) {
    if (RemoteSide() < 0)
        return;
    referee_.End(outcome);
    if (referee_.IsOver())
        FinishGames();
}
