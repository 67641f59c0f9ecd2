#pragma once
// A versus match over the network as a value: it takes the time that passed, what became of the
// connection, the messages that came over it and what happened on this computer's field, and gives
// back what to send and what to tell. It referees with a VersusReferee whose side 0 is the host
// and side 1 the player who joined; one of them plays here, the other is seen through its
// snapshots, attacks and end.
//
// - The host starts each round with a NetMsgMatchStart (the seed both fields are made from); both
//   sides count down from it, the player who joined from when it arrives.
// - Each side shows the other its field kSnapshotSeconds apart (more than five times a second);
//   a clear's picture goes out in the next frame (kQuickSnapshotSeconds after the last one at the
//   soonest), and the pace goes on from it.
// - Each attack carries a sequence number; the receiver applies every number once, however often
//   and in whatever order it arrives, and acknowledges the numbers it has without a gap; the sender
//   repeats what is not acknowledged every kResendSeconds.
// - A side that tops out or forfeits tells the other with a NetMsgMatchEnd; the host decides the
//   time limit; the other side answers an end with its own, so both know the final counts. A lost
//   connection, or silence for kSilenceSeconds, ends the match as lost by the side gone.
// - After the end, both press Rematch and the host starts the next round with a fresh seed.
#include "Match/MatchChat.h"
#include "Match/VersusMatchStart.h"
#include "Match/VersusReferee.h"
#include "Net/NetMessages.h"

#include <cstdint>
#include <set>
#include <string>
#include <variant>
#include <vector>

// The start message for `start`, and the start a received message describes (names and local
// side are the receiver's to fill; difficulties are kept within what a player can choose).
NetMsgMatchStart ToStartMessage(const VersusMatchStart& start);
VersusMatchStart FromStartMessage(const NetMsgMatchStart& message);
// A fresh seed for the round after `round`, from the seed before it.
uint32_t NextMatchSeed(uint32_t seed, uint16_t round);

// A message of a kind the match does not act on.
struct MatchOtherMessage {};

using MatchMessage = std::variant<NetMsgMatchStart, NetMsgFieldSnapshot, NetMsgAttack, NetMsgAttackAck,
                                  NetMsgMatchEnd, NetMsgRematch, NetMsgChat, MatchOtherMessage>;
MatchMessage ToMatchMessage(const NetMsg& message);
// The message to put on the wire; null for MatchOtherMessage.
const NetMsg* AsNetMsg(const MatchMessage& message);

enum class MatchLink {
    kConnected,
    kLost, // the connection to the other computer is gone
};

// Something the match asks of its owner, in the order asked.
struct MatchAction {
    enum Kind {
        kSend,  // `message` to the other player
        kNote,  // `text` for the game's log
        kStart, // a new round begins: make both fields again from `start`
        kEnded, // the match ended: show the results (the outcome is the referee's)
        kChat,  // a chat line arrived or was sent: the chat box shows Chat().Lines()
        kLeave, // back to the room, which shows `text` (may be empty)
    };
    Kind kind = kNote;
    MatchMessage message = MatchOtherMessage{};
    std::u16string text;
    VersusMatchStart start;
};

// What this computer's field shows, for the snapshots.
struct OwnFieldView {
    std::vector<FieldViewBlock> blocks;
    int32_t score = 0;
    int32_t level = 0;
    int32_t combo = 0;
};

class VersusMatch {
public:
    static constexpr float kSnapshotSeconds = 0.18f;
    static constexpr float kQuickSnapshotSeconds = 0.05f;
    static constexpr float kResendSeconds = 0.5f;
    static constexpr float kSilenceSeconds = 6.0f;
    // An attack numbered further ahead than this of the last one without a gap is not believed.
    static constexpr uint16_t kAttackWindow = 256;

    VersusMatch() = default;
    // The host: sends the start at once. The player who joined: `start` is what the host sent.
    explicit VersusMatch(const VersusMatchStart& start);

    void Update(float elapsedSeconds, MatchLink link, const std::vector<MatchMessage>& received);

    // This computer's field.
    void Cleared(int32_t chainLength, int32_t factorCount, int32_t score);
    void Mistake();
    void ToppedOut();
    // What the field shows now; the next snapshot carries it (and its score counts as this side's).
    void SetOwnView(OwnFieldView view);
    // The player leaves the match (Escape, then Yes) or closes the game's window.
    void Forfeit(VersusEnd reason);
    // The rows that landed on this computer's field since the last call.
    int32_t TakeLandingRows();

    // After the end: the player would play again, or goes back to the room.
    void PressRematch();
    void LeaveResults();
    // False when the line was not sent (empty once cleaned, or sent too fast).
    bool SendChat(std::u16string_view text);

    std::vector<MatchAction> TakeActions();

    const VersusMatchStart& Start() const { return start_; }
    int LocalSide() const { return start_.localSide; }
    int RemoteSide() const { return 1 - start_.localSide; }
    bool IsHost() const { return start_.localSide == 0; }
    const VersusReferee& Referee() const { return referee_; }
    const MatchChat& Chat() const { return chat_; }
    // The opponent's field as its last snapshot showed it (in a field of `columns` and `rows`).
    std::vector<FieldViewBlock> OpponentBlocks(int columns, int rows) const {
        return opponentView_.Blocks(columns, rows);
    }
    const NetMsgFieldSnapshot& OpponentView() const { return opponentView_; }
    // Both sides' final counts are known (the other side's end arrived, or it is gone).
    bool HasFinalCounts() const { return referee_.IsOver() && finalCountsKnown_; }
    bool OwnRematch() const { return ownRematch_; }
    bool OpponentRematch() const { return opponentRematch_; }
    // The other player left the results, or the connection is gone: no rematch.
    bool OpponentGone() const { return opponentGone_; }

private:
    void Begin(const VersusMatchStart& start);
    void Take(const MatchMessage& message);
    void TakeAttack(const NetMsgAttack& attack);
    void TakeEnd(const NetMsgMatchEnd& end);
    void TakeRematch(const NetMsgRematch& rematch);
    void SendAttacks();
    void SendSnapshot();
    void SendEnd();
    void AfterSideEvent();
    void LoseOpponent(const char16_t* why);
    void MaybeStartRematch();
    void Send(MatchMessage message);
    void Note(std::u16string text);
    void Act(MatchAction::Kind kind, std::u16string text = {});

    VersusMatchStart start_;
    VersusReferee referee_;
    MatchChat chat_;
    OwnFieldView ownView_;
    NetMsgFieldSnapshot opponentView_;
    bool over_ = false; // the end was told to the owner
    bool finalCountsKnown_ = false;
    bool endSent_ = false;
    bool ownRematch_ = false;
    bool opponentRematch_ = false;
    bool opponentGone_ = false;
    bool left_ = false;

    float snapshotTimer_ = 0;
    bool clearToShow_ = false; // a clear since the last picture sent
    uint16_t snapshotSequence_ = 0;
    float silence_ = 0;

    // Attacks this side sent: the next number and those not acknowledged, with their timers.
    uint16_t nextAttack_ = 1;
    struct Unacknowledged {
        uint16_t sequence;
        float sinceSent;
    };
    std::vector<Unacknowledged> unacknowledged_;
    // Attacks that arrived: every number up to `appliedThrough` and those in `appliedAhead`.
    uint16_t appliedThrough_ = 0;
    std::set<uint16_t> appliedAhead_;
    int32_t heldAttacks_ = 0; // arrived during the countdown; they count once the play starts

    std::vector<MatchAction> actions_;
};
