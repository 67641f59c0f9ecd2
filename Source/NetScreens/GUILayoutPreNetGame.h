#pragma once
// The pre-game room's screen: both players' names and difficulties, difficulty arrows for the
// own side, the match's time limit (with arrows for the host, who chooses it), a ready toggle for
// the player who joined and a start button for the host. What
// happens in the room is the PreGameRoom's business; this screen owns the connections, carries
// out what the room asks and shows its state. The chat box shows both players' lines; the entry
// field sends with Enter or Send. When a match starts, the room hands it to the versus game
// screen and keeps its connection, which that screen uses; the room goes on when it comes back.
#include "Match/PreGameRoom.h"
#include "Match/VersusMatchStart.h"
#include "Net/NetConnLAN.h"
#include "Net/NetConnTCP.h"
#include "Net/NetMessages.h"
#include "Screens/GameGUILayout.h"

#include <functional>
#include <memory>
#include <string>

class GUICtrlButton;
class GUICtrlLabel;
class GUICtrlScrollList;
class GUICtrlTextBox;

class GUILayoutPreNetGame;

// Shows the versus game for a match `room` started; false when it could not. The network screens
// install it; the match uses the room's Connection() and comes back to the room's screen when the
// players leave the results.
using VersusGameStarter = std::function<bool(GUILayoutPreNetGame& room, const VersusMatchStart& start)>;

class GUILayoutPreNetGame : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 12;
    static constexpr uint32_t kTwoPlayersLayout = 2;
    static constexpr uint32_t kLobbyLayout = 11;
    static constexpr int32_t kArrowOffset = 180;
    static constexpr int32_t kNameGap = 10;
    // The host's status lines end this far from the right edge (inside the TV frame).
    static constexpr int32_t kStatusRightMargin = 60;
    // The one game type this version hosts (and so the only one it can join).
    static constexpr uint16_t kHostedGameType = PreGameRoom::kHostedGameType;

    GUILayoutPreNetGame();
    ~GUILayoutPreNetGame() override;

    // The GUI manager's pre-game screen; null (and logged) when the layout data lacks it.
    static GUILayoutPreNetGame* Find();

    void Update(float elapsedSeconds) override;
    bool HandleMessage(const GUIMessage* message) override;
    void HookUpControls() override;
    void Enter() override;
    void Leave() override;

    // Set by the screen that opens this one: this side hosts (on the LAN or for a direct
    // connection) ...
    void SetHosting(bool lan);
    // ... or joined the host over the connection.
    void SetJoined(NetConnHandle<NetConnTCP> connection, const std::u16string& hostName, bool lan);

    void RaiseDifficulty();
    void LowerDifficulty();
    // The host's time limit arrows.
    void LongerTimeLimit();
    void ShorterTimeLimit();
    // The host asks to start; the joined player toggles ready.
    void PressReadyPlay();
    void GoBack();
    // Sends what the chat entry field holds (Enter, or the Send button).
    void SendChat();

    static void SetVersusGameStarter(VersusGameStarter starter);
    // A match started from this room is being played.
    bool MatchRunning() const { return matchRunning_; }
    // The players come back from the match: its chat goes on in the room's, and `notice` (when
    // not empty) is the first thing they see.
    void BackFromMatch(const MatchChat& chat, std::u16string notice);

    const PreGameRoom& Room() const { return room_; }
    bool IsHost() const { return host_; }
    bool IsLan() const { return lan_; }
    int32_t OwnDifficulty() const { return room_.OwnDifficulty(); }
    bool OwnReady() const { return room_.OwnReady(); }
    const std::u16string& OpponentName() const { return room_.OpponentName(); }
    int32_t OpponentDifficulty() const { return room_.OpponentDifficulty(); }
    bool OpponentReady() const { return room_.OpponentReady(); }
    NetConnTCP* Connection() const { return connection_.get(); }
    const NetMsgGameRunning& Announcement() const { return room_.Announcement(); }
    // The ready button's caption for the joined player.
    static const char16_t* ReadyCaption(bool ready) { return PreGameRoom::ReadyCaption(ready); }

private:
    static void OnBack(GUICtrlButton* button);
    static void OnDifficultyUp(GUICtrlButton* button);
    static void OnDifficultyDown(GUICtrlButton* button);
    static void OnTimeLonger(GUICtrlButton* button);
    static void OnTimeShorter(GUICtrlButton* button);
    static void OnReadyPlay(GUICtrlButton* button);
    static void OnSendChat(GUICtrlButton* button);
    void BeginMatch(const VersusMatchStart& start);
    void ResumeAfterMatch();
    void ShowChat();

    // The connection as the room sees it.
    RoomLink Link() const;
    // Carries out what the room asked, in order.
    void Perform();
    void MakeListener();
    void Announce();
    // Back to the screen the player came from, which tells them why (`notice`, when any).
    void LeaveFor(const std::u16string& notice);
    bool Connected() const;
    void SendMessage(const NetMsg& message);

    void ShowPlayers();
    void ShowHostStatus();
    void SetLabel(GUICtrlLabel* label, const std::u16string& text);
    // A name label's room: from the left margin of the room's labels to "vs." (the host), or
    // from "vs." to the same margin on the right (the other player).
    int32_t NameRoom(bool hostSide) const;
    void LogShown();

    bool lan_ = false;
    bool host_ = true;
    NetConnHandle<NetConnTCP> connection_;
    NetConnHandle<NetConnLAN> broadcaster_;
    std::u16string joinedHostName_; // from SetJoined, for the room made on entry
    PreGameRoom room_;

    bool announced_ = false;
    // What the screen last showed of the room, to show it again only when it changes.
    struct Seen {
        std::u16string hostName, clientName;
        int32_t hostDifficulty = -1, clientDifficulty = -1;
        int32_t timeLimit = -1;
        bool opponentReady = false;
        std::u16string answer;
        std::u16string versionProblem;
        RoomLink link = RoomLink::kNone;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    Seen seen_;
    bool leaving_ = false;
    bool matchRunning_ = false;
    std::u16string lastLogged_;
    std::u16string returnNotice_;
    std::u16string helpText_;
    std::u16string helpText2_;

    GUICtrlButton* backButton_ = nullptr;
    GUICtrlButton* sendChatButton_ = nullptr;
    GUICtrlButton* readyPlayButton_ = nullptr;
    GUICtrlButton* diffUpButton_ = nullptr;
    GUICtrlButton* diffDownButton_ = nullptr;
    GUICtrlButton* timeUpButton_ = nullptr;
    int32_t timeUpLeft_ = -1; // where the layout puts the arrow
    GUICtrlButton* timeDownButton_ = nullptr;
    GUICtrlLabel* timeLimitLabel_ = nullptr;
    GUICtrlLabel* playerNameLabel_ = nullptr;
    GUICtrlLabel* opponentNameLabel_ = nullptr;
    GUICtrlLabel* readyHelpLabel_ = nullptr;
    GUICtrlLabel* readyHelpLabel2_ = nullptr;
    GUICtrlLabel* versusLabel_ = nullptr;
    GUICtrlLabel* hostDiffLabel_ = nullptr;
    GUICtrlLabel* clientDiffLabel_ = nullptr;
    GUICtrlScrollList* chatBox_ = nullptr;
    GUICtrlTextBox* chatEntry_ = nullptr;
};
