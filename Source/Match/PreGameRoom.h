#pragma once
// The pre-game room of a two-player game as a value: both players' names, difficulties and ready
// states, the host's start request and the other player's answer, and the timers behind them.
// It takes the time that passed, what became of the connection and the messages that came over
// it, and gives back what to send and what to tell; the room screen only carries these out and
// shows the state. The host waits for one player (announcing the game on the LAN meanwhile) and
// asks for the other's information twice a second; the player who joined answers. Both tell their
// match version as soon as they are connected, and chat. When the player who joined answers the
// host's start request with ready, the host starts the match: the room hands a VersusMatchStart to its
// owner on both computers (the host's match sends the start message; the joined room takes it).
// The host chooses the match's time limit in the room; the other player's room shows the choice.
#include "Core/Translate.h"
#include "Match/MatchChat.h"
#include "Match/RoomPlayer.h"
#include "Match/VersusMatchStart.h"
#include "Net/NetMessages.h"
#include "Rules/GameDefines.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A message of a kind the room does not act on; it still shows that the other side is there.
struct RoomOtherMessage {};

// What travels between the two rooms over the game's connection.
using RoomMessage =
    std::variant<NetMsgSendMeYourInfo, NetMsgPlayerInfo, NetMsgStartGameQuery, NetMsgStartGameResponse,
                 NetMsgMatchHello, NetMsgMatchStart, NetMsgChat, NetMsgTimeLimit, RoomOtherMessage>;
RoomMessage ToRoomMessage(const NetMsg& message);
// The message to put on the wire; null for RoomOtherMessage.
const NetMsg* AsNetMsg(const RoomMessage& message);

// The game's connection as the room sees it at the start of a frame.
enum class RoomLink {
    kNone,       // there is no connection
    kListening,  // the host waits for a player
    kDeaf,       // the host's listener could not be made, or stopped working
    kCallerGone, // the host accepted a caller that went again before this frame
    kConnected,  // the two players are connected
    kLost,       // the player who joined: the connection to the host is gone
};

// Something the room asks its owner to do, in the order asked.
struct RoomAction {
    enum Kind {
        kSend,       // `message` to the other player (dropped while not connected)
        kAnnounce,   // the game's JoinableAnnouncement() on the LAN, when there is one
        kListen,     // a new listener for the host (its port is told back through Listening)
        kNote,       // `text` for the game's log
        kLeave,      // back to the screen the player came from, which shows `text` (may be empty)
        kChat,       // a chat line was sent or arrived: the chat box shows Chat().Lines()
        kStartMatch, // go to the versus game with `start` (the host's match sends the start message)
    };
    Kind kind = kNote;
    RoomMessage message = RoomOtherMessage{};
    std::u16string text;
    VersusMatchStart start;
};

class PreGameRoom {
public:
    static constexpr float kAnnounceSeconds = 0.75f;
    static constexpr float kInfoSeconds = 0.5f;
    // A peer that sends nothing for this long is taken for gone (the host asks twice a second).
    static constexpr float kSilenceSeconds = 10.0f;
    // A listener that could not be made is tried again after this long.
    static constexpr float kListenRetrySeconds = 5.0f;
    static constexpr int32_t kHighestDifficulty = 7;
    static constexpr int32_t kStartDifficulty = 2;
    // The one game type this version hosts (and so the only one it can join).
    static constexpr uint16_t kHostedGameType = kModeKelvado;
    // The time limits the host chooses from, in seconds (0: none), shortest first.
    static constexpr std::array<uint16_t, 4> kTimeLimits{0, 120, 180, 300};

    PreGameRoom() = default;
    // This side hosts (on the LAN or for a direct connection): it asks for a listener at once.
    static PreGameRoom Host(bool lan, RoomPlayer self);
    // This side joined the host called `hostName`: it asks for the host's details at once.
    static PreGameRoom Joined(bool lan, RoomPlayer self, std::u16string hostName);

    // One frame: `received` are the messages taken from the connection this frame, oldest
    // first (none unless `link` is kConnected).
    void Update(float elapsedSeconds, RoomLink link, const std::vector<RoomMessage>& received);
    // The host's new listener is bound to `port` (0: none could be made).
    void Listening(uint16_t port);
    void RaiseDifficulty() { ChangeDifficulty(+1); }
    void LowerDifficulty() { ChangeDifficulty(-1); }
    // The host asks to start (when `connected`); the joined player toggles ready.
    void PressReadyPlay(bool connected);
    // The player leaves the room: it does nothing more.
    void Leave() { left_ = true; }
    // False when the line was not sent (empty once cleaned, sent too fast, or nobody to read it).
    bool SendChat(std::u16string_view text, bool connected);
    // The host: the seed of the next match, and its time limit (0: none), which the other
    // player's room is told.
    void SetMatchSeed(uint32_t seed) { seed_ = seed; }
    void SetTimeLimit(uint16_t seconds);
    // The host: the next longer or shorter of kTimeLimits (the ends stay where they are).
    void LongerTimeLimit();
    void ShorterTimeLimit();
    // The match the room started is over and the players are back: the room goes on as it was.
    void ResumeAfterMatch();
    // What the players wrote during and after the match goes on in the room's chat.
    void KeepMatchChat(const MatchChat& chat) { chat_.Continue(chat); }

    // What the room asks of its owner since the last call, oldest first.
    std::vector<RoomAction> TakeActions();

    bool IsHost() const { return host_; }
    bool IsLan() const { return lan_; }
    bool HasLeft() const { return left_; }
    const std::u16string& OwnName() const { return ownName_; }
    int32_t OwnDifficulty() const { return ownDifficulty_; }
    bool OwnReady() const { return ownReady_; }
    const std::u16string& OpponentName() const { return opponentName_; }
    int32_t OpponentDifficulty() const { return opponentDifficulty_; }
    bool OpponentReady() const { return opponentReady_; }
    // The host: whether a player is in the room, and their last answer to the start request.
    bool PeerJoined() const { return peerJoined_; }
    const std::u16string& Answer() const { return answer_; }
    // Both sides in the host's place: the host on the left, the player who joined on the right.
    const std::u16string& HostName() const { return host_ ? ownName_ : opponentName_; }
    const std::u16string& ClientName() const { return host_ ? opponentName_ : ownName_; }
    int32_t HostDifficulty() const { return host_ ? ownDifficulty_ : opponentDifficulty_; }
    int32_t ClientDifficulty() const { return host_ ? opponentDifficulty_ : ownDifficulty_; }
    // The LAN announcement as it stands (port 0 until there is a listener) ...
    const NetMsgGameRunning& Announcement() const { return announcement_; }
    // ... and as it may be sent: null while there is no listener to join.
    const NetMsgGameRunning* JoinableAnnouncement() const {
        return announcement_.port != 0 ? &announcement_ : nullptr;
    }
    // The match's time limit in seconds (0: none): the host's choice, on both computers.
    uint16_t TimeLimit() const { return timeLimit_; }
    // How the room shows it: "No time limit", "Time limit: 3 minutes".
    static std::u16string TimeLimitText(uint16_t seconds);
    const MatchChat& Chat() const { return chat_; }
    // The other side's match version, once it told it (0 until then).
    uint16_t OpponentVersion() const { return opponentVersion_; }
    // Why no match can be played with this opponent (empty when one can).
    const std::u16string& VersionProblem() const { return versionProblem_; }
    // The ready button's caption for the joined player.
    static const char16_t* ReadyCaption(bool ready) { return ready ? TrMark(u"Wait") : TrMark(u"Ready"); }

private:
    void UpdateHost(float elapsedSeconds, RoomLink link, const std::vector<RoomMessage>& received);
    void UpdateClient(float elapsedSeconds, RoomLink link, const std::vector<RoomMessage>& received);
    void Announce(float elapsedSeconds);
    void Listen();
    void DropPeer(const char16_t* why);
    void LoseHost(const char16_t* why, const char16_t* notice);
    void TakePlayerInfo(const NetMsgPlayerInfo& info);
    void ChangeDifficulty(int32_t step);
    void SendPlayerInfo(bool ready);
    void Send(RoomMessage message);
    void Note(std::u16string text);
    void ResetOpponent(std::u16string name);
    void TakeCommon(const RoomMessage& message);
    void StartMatch(VersusMatchStart start);
    void TellTimeLimit();

    bool lan_ = false;
    bool host_ = true;
    bool left_ = false;
    NetMsgGameRunning announcement_;

    std::u16string ownName_;
    int32_t ownDifficulty_ = kStartDifficulty;
    bool ownReady_ = false;
    std::u16string opponentName_;
    int32_t opponentDifficulty_ = kStartDifficulty;
    bool opponentReady_ = false;
    std::u16string answer_;

    float timer_ = 0;
    float silence_ = 0;
    float retryTimer_ = 0;
    bool peerJoined_ = false;

    MatchChat chat_;
    uint16_t opponentVersion_ = 0;
    std::u16string versionProblem_;
    uint32_t seed_ = 1;
    uint16_t timeLimit_ = 0;

    std::vector<RoomAction> actions_;
};
