#include "Match/VersusGame.h"

#include "Rules/GameDefines.h"
#include "Rules/GameFieldMult.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameMgr.h"

#include <algorithm>
#include <limits>

// A side's view of the services: its own read-outs; drawing, sounds and input are the screen's.
// The side has no screens to switch to, no boxes to ask with and no music of its own (the versus
// screen plays one track for both); its finished game's record is kept for the results.
class VersusGame::SideServices : public GameServices {
public:
    SideServices(GameServices& base, Side& side) : base_(base), side_(side) {}

    GameDisplay* InGameDisplay() override { return &side_.display; }
    int CurrentLayout() override { return base_.CurrentLayout(); }
    void SwitchToLayout(int) override {}
    bool HasLayout(int layoutId) override { return layoutId == GameLayouts::kResults; }
    void ShowProductResults(const GameSessionStatsMult& stats) override { side_.record = stats; }
    void ShowAdditionResults(const GameSessionStatsAdd&) override {}

    MsgBoxHandle CreateMsgBox(std::u16string_view, int) override { return 0; }
    MsgBoxHandle CreateOptionsMsgBox(std::u16string_view, std::u16string_view, std::u16string_view,
                                     std::u16string_view) override {
        return 0;
    }
    void ShowMsgBox(MsgBoxHandle) override {}
    int MsgBoxResultOf(MsgBoxHandle) override { return MsgBoxResult::kNone; }
    void CloseMsgBox(MsgBoxHandle) override {}

    void PreloadSound(int soundId) override { base_.PreloadSound(soundId); }
    int PlaySound(int soundId, bool loop, float fadeIn) override {
        return base_.PlaySound(soundId, loop, fadeIn);
    }
    void SetChannelVolume(int channel, float level) override { base_.SetChannelVolume(channel, level); }
    void FadeOutChannel(int channel, float seconds) override { base_.FadeOutChannel(channel, seconds); }
    void StopChannel(int channel) override { base_.StopChannel(channel); }

    bool HasMusic(int) override { return false; }
    void PlayStream(int, bool, float) override {}
    void SetStreamVolume(int, float) override {}
    void SetStreamSpeed(int, float) override {}
    void FadeOutStream(int, float) override {}
    void PlayMenuMusic(int) override {}

    bool HasSprite(int spriteId) override { return base_.HasSprite(spriteId); }
    int SpriteFrameAt(int spriteId, float seconds) override { return base_.SpriteFrameAt(spriteId, seconds); }
    void DrawSprite(int spriteId, int frame, Point at, const Rect* clip) override {
        base_.DrawSprite(spriteId, frame, at, clip);
    }
    void DrawText(int fontId, std::u16string_view text, Point at, const Rect* clip) override {
        base_.DrawText(fontId, text, at, clip);
    }
    void FillRect(const Rect& rect, uint32_t colour) override { base_.FillRect(rect, colour); }
    int TextWidth(int fontId, std::u16string_view text) override { return base_.TextWidth(fontId, text); }
    int FontHeight(int fontId) override { return base_.FontHeight(fontId); }

    bool IsControlKeyDown() override { return base_.IsControlKeyDown(); }
    Point MousePosition() override { return base_.MousePosition(); }
    Rect ScreenRect() override { return base_.ScreenRect(); }

private:
    GameServices& base_;
    Side& side_;
};

// A side's game reports to the referee. A clear continues a chain when the game's combo chain
// is running after it: the game counts the links after the first clear, so a chain of length n
// is the game's chain n - 1.
class VersusGame::SideEvents : public GameEventSink {
public:
    SideEvents(VersusReferee& referee, int side) : referee_(referee), side_(side) {}
    void OnClear(const ClearReport& clear) override {
        referee_.Cleared(side_, static_cast<int32_t>(clear.chain) + 1, static_cast<int32_t>(clear.factors),
                         static_cast<int32_t>(clear.scoreAfter));
    }
    void OnMistake() override { referee_.Mistake(side_); }
    void OnToppedOut() override { referee_.ToppedOut(side_); }

private:
    VersusReferee& referee_;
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

private:
    IGameProfile& profile_;
};

VersusResult ResultFor(const VersusOutcome& outcome, int side) {
    if (outcome.winner == VersusOutcome::kDraw)
        return VersusResult::kDrawn;
    return outcome.winner == side ? VersusResult::kWon : VersusResult::kLost;
}
} // namespace

VersusGame::VersusGame(const VersusStart& start, GameServices& services, std::array<bool, 2> local,
                       std::array<IGameProfile*, 2> profiles)
    : start_(start), services_(services) {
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

void VersusGame::PlaceField(int side, Point topLeft) {
    Side& s = sides_[Index(side)];
    s.fieldAt = topLeft;
    if (GameLogicProduct* logic = Logic(side); logic && logic->field)
        logic->field->SetRect({topLeft.x, topLeft.y, 5 * kBlockPixels, 12 * kBlockPixels});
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
        // The manager goes first: it holds the services and the listener replaced below.
        s.mgr.reset();
        s.services = std::make_unique<SideServices>(services_, s);
        s.events = std::make_unique<SideEvents>(referee_, side);
        s.mgr = std::make_unique<GameMgr>();
        s.mgr->SetServices(s.services.get());
        if (s.profile)
            s.mgr->SetProfile(std::make_unique<BorrowedProfile>(*s.profile));
        s.mgr->SetDifficulty(start_.difficulties[Index(side)]);
        // The referee keeps the match's clock: the games themselves run untimed.
        s.mgr->SetTimeLimit(0);
        s.mgr->SetSeed(start_.seed);
        s.mgr->SetEventSink(s.events.get());
        s.mgr->StartGame(kModeKelvado);
        PlaceField(side, s.fieldAt);
    }
}

void VersusGame::Update(float seconds) {
    if (finished_)
        return;
    referee_.Update(seconds);
    if (referee_.IsPlaying())
        for (Side& s : sides_)
            if (s.mgr && s.mgr->IsRunning())
                s.mgr->Update(seconds);
    for (int side = 0; side < 2; ++side)
        if (GameLogicProduct* logic = Logic(side))
            for (int32_t rows = referee_.TakeLandingRows(side); rows > 0; --rows)
                logic->ReceiveAttackRow();
    if (referee_.IsOver())
        FinishGames();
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
