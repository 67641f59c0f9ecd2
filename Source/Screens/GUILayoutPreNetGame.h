#pragma once
// The pre-game room of a two-player game: both players' names and difficulties, difficulty
// arrows for the own side, a ready toggle for the player who joined and a start button for the
// host. The host waits for one player (announcing the game on the LAN meanwhile) and asks for
// the other's information twice a second; the player who joined answers.
#include "Net/NetConnLAN.h"
#include "Net/NetConnTCP.h"
#include "Net/NetMessages.h"
#include "Rules/GameDefines.h"
#include "Screens/GameGUILayout.h"

#include <memory>
#include <string>

class GUICtrlButton;
class GUICtrlLabel;

class GUILayoutPreNetGame : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 12;
    static constexpr uint32_t kTwoPlayersLayout = 2;
    static constexpr uint32_t kLobbyLayout = 11;
    static constexpr float kAnnounceSeconds = 0.75f;
    static constexpr float kInfoSeconds = 0.5f;
    // A peer that sends nothing for this long is taken for gone (the host asks twice a second).
    static constexpr float kSilenceSeconds = 10.0f;
    // A listener that could not be made is tried again after this long.
    static constexpr float kListenRetrySeconds = 5.0f;
    static constexpr int32_t kArrowOffset = 180;
    static constexpr int32_t kNameGap = 10;
    // The host's status lines end this far from the right edge (inside the TV frame).
    static constexpr int32_t kStatusRightMargin = 60;
    static constexpr int32_t kHighestDifficulty = 7;
    // The one game type this version hosts (and so the only one it can join).
    static constexpr uint16_t kHostedGameType = kModeKelvado;

    GUILayoutPreNetGame();
    ~GUILayoutPreNetGame() override;

    // The GUI manager's pre-game screen; null (and logged) when the layout data lacks it.
    static GUILayoutPreNetGame* Find();

    void Update(float elapsedSeconds) override;
    void HookUpControls() override;
    void Enter() override;
    void Leave() override;

    // Set by the screen that opens this one: this side hosts (on the LAN or for a direct
    // connection) ...
    void SetHosting(bool lan);
    // ... or joined the host over the connection.
    void SetJoined(NetConnHandle<NetConnTCP> connection, const std::u16string& hostName, bool lan);

    void RaiseDifficulty() { ChangeDifficulty(+1); }
    void LowerDifficulty() { ChangeDifficulty(-1); }
    // The host asks to start; the joined player toggles ready.
    void PressReadyPlay();
    void GoBack();

    bool IsHost() const { return host_; }
    bool IsLan() const { return lan_; }
    int32_t OwnDifficulty() const { return ownDifficulty_; }
    bool OwnReady() const { return ownReady_; }
    const std::u16string& OpponentName() const { return opponentName_; }
    int32_t OpponentDifficulty() const { return opponentDifficulty_; }
    bool OpponentReady() const { return opponentReady_; }
    NetConnTCP* Connection() const { return connection_.get(); }
    const NetMsgGameRunning& Announcement() const { return announcement_; }
    // The ready button's caption for the joined player.
    static const char16_t* ReadyCaption(bool ready) { return ready ? u"Wait" : u"Ready"; }

private:
    static void OnBack(GUICtrlButton* button);
    static void OnDifficultyUp(GUICtrlButton* button);
    static void OnDifficultyDown(GUICtrlButton* button);
    static void OnReadyPlay(GUICtrlButton* button);

    void UpdateHost(float elapsedSeconds);
    void UpdateClient(float elapsedSeconds);
    void Announce(float elapsedSeconds);
    void MakeListener();
    void DropPeer(const char16_t* why);
    // Back to the screen the player came from, which tells them why (`notice`).
    void LoseHost(const char16_t* why, const char16_t* notice);
    // The other player's name (cleaned), difficulty and ready state, as it sent them.
    void TakePlayerInfo(const NetMsgPlayerInfo& info);
    void ChangeDifficulty(int32_t step);
    bool Connected() const;
    void SendPlayerInfo(bool ready);
    void SendMessage(const NetMsg& message);
    void ResetOpponent(const std::u16string& name);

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
    NetMsgGameRunning announcement_;

    std::u16string ownName_;
    int32_t ownDifficulty_ = 2;
    bool ownReady_ = false;
    std::u16string opponentName_;
    int32_t opponentDifficulty_ = 2;
    bool opponentReady_ = false;
    std::u16string answer_; // the host's last start answer, as shown

    float timer_ = 0;
    float silence_ = 0;
    float retryTimer_ = 0;
    bool peerJoined_ = false;
    bool announced_ = false;
    bool leaving_ = false;
    std::u16string lastLogged_;
    std::u16string helpText_;
    std::u16string helpText2_;

    GUICtrlButton* backButton_ = nullptr;
    GUICtrlButton* sendChatButton_ = nullptr;
    GUICtrlButton* readyPlayButton_ = nullptr;
    GUICtrlButton* diffUpButton_ = nullptr;
    GUICtrlButton* diffDownButton_ = nullptr;
    GUICtrlLabel* playerNameLabel_ = nullptr;
    GUICtrlLabel* opponentNameLabel_ = nullptr;
    GUICtrlLabel* readyHelpLabel_ = nullptr;
    GUICtrlLabel* readyHelpLabel2_ = nullptr;
    GUICtrlLabel* versusLabel_ = nullptr;
    GUICtrlLabel* hostDiffLabel_ = nullptr;
    GUICtrlLabel* clientDiffLabel_ = nullptr;
};
