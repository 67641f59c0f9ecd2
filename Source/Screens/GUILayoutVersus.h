#pragma once
// The versus screen: two Kelvado-mode fields side by side under one referee, each in its own well
// with its read-outs in the panels on its left. On one computer the second player first picks a
// profile (or makes one, or plays as a guest); then the left player plays with the mouse and Ctrl,
// the right player with the keyboard's cursor (arrows, Space or Enter, Backspace) and Page Up; in
// a networked match the local field is played with both and the other player's field is a small
// picture fed from the network. A countdown comes first, an attack row is announced on the side it
// will hit a second before it lands, and the sent and received rows show on each side. The end
// shows both players' results in the wells with Rematch (Enter) and Leave (Escape).
#include "Core/Translate.h"
#include "Match/VersusGame.h"
#include "Rules/GameMgrCtrl.h"
#include "Screens/GameGUILayout.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GUICtrlButton;
class GUICtrlLabel;
class GUICtrlScrollList;
class GUICtrlTextBox;
class GUIControl;
class IGameProfile;
class MsgBox;

// The other half of a networked match, beside the screen: it runs the match each frame (the
// screen's game and the messages both ways) and acts on the local player's choices.
class VersusNetLink {
public:
    virtual ~VersusNetLink() = default;
    // One frame: runs the screen's game (VersusGame::Update) among what travels.
    virtual void Update(float elapsedSeconds) = 0;
    // The local player leaves the running match (Escape, then Yes) or closes the window.
    virtual void Forfeit(VersusEnd reason) = 0;
    // On the results: Rematch, Leave, and a chat line (false when it was not sent).
    virtual void PressRematch() = 0;
    virtual void LeaveResults() = 0;
    virtual bool SendChat(std::u16string_view text) = 0;
    // The chat lines as the chat box shows them, and a line about the other player on the
    // results ("waiting for the other player" and the like; may be empty).
    virtual std::vector<std::u16string> ChatLines() const = 0;
    virtual std::u16string StatusText() const = 0;
    // Rematch can still be pressed.
    virtual bool CanRematch() const = 0;
};

class GUILayoutVersus : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 9;
    static constexpr uint32_t kTwoPlayersLayout = 2;
    // Where the two fields stand; a remote field's picture is drawn at two fifths of its size.
    // Each field stands in its well of the background, its read-outs in the panels on its left.
    static constexpr Point kLeftField{202, 61};
    static constexpr Point kRightField{712, 61};
    static constexpr int32_t kPanelTextWidth = 130;
    // The least space between a panel's text and the well beside it.
    static constexpr int32_t kPanelGap = 8;
    static constexpr int32_t kFieldWidth = 275;
    static constexpr int32_t kFieldHeight = 660;
    static constexpr Rect kRemoteView{770, 300, 110, 264};
    static constexpr std::u16string_view kWhoLeaves =
        TrMark(u"Who leaves the match? The player who leaves loses.");
    static constexpr std::u16string_view kGuestName = TrMark(u"Guest");
    static constexpr std::u16string_view kNewPlayerQuestion = TrMark(u"Type the new player's name.");
    // On one computer the keyboard player's fast rise, as Ctrl is the mouse player's.
    static constexpr uint32_t kKeyboardFastRiseKey = VirtualKey::kPageUp;
    // The results take Enter (Rematch) and Escape (Leave) only after this long, so that a key
    // pressed in play's last moment does not skip them.
    static constexpr float kResultKeysDelay = 1.0f;

    GUILayoutVersus();
    ~GUILayoutVersus() override;

    // The versus screen when the layout data has it.
    static GUILayoutVersus* Find();

    // On one computer, before the match: the second player picks a profile from the list (the
    // logged-in player's is not on it), makes a new one, or plays as a guest.
    void ChooseSecondPlayer();
    bool Choosing() const { return choosing_; }
    // The list's chosen profile, a new player's name box, a guest, back to the Two Players menu.
    void PlayChosen();
    void AskNewPlayer();
    void PlayAsGuest();
    // A match on this computer: the logged-in player (or a guest) on the left with the mouse, the
    // player named here (empty: a guest) on the right with the keyboard. False, with the reason
    // in `why`, when that profile cannot be played.
    bool StartSameComputer(const std::u16string& secondName, std::u16string* why = nullptr);
    MsgBox* Box() const { return box_.get(); }

    // Begins a match. `profiles[s]` keeps side s's games (none: a guest); `owned` are profiles the
    // screen keeps open for the match (the second player's on one computer).
    void StartMatch(const VersusStart& start, std::array<bool, 2> local,
                    std::array<IGameProfile*, 2> profiles, std::unique_ptr<IGameProfile> owned = nullptr);
    // Begins a networked match: `localSide` is played here by `profile`'s player (none: a guest),
    // the other side is fed by `link`, which the screen keeps until the players leave.
    void StartNetMatch(const VersusStart& start, int localSide, IGameProfile* profile,
                       std::unique_ptr<VersusNetLink> link);
    // A networked match's next round, dealt from `seed` on the same fields.
    void NextRound(uint32_t seed);
    // The networked match is over for this screen (the players went back to the room).
    void EndNetMatch();
    VersusNetLink* NetLink() const { return netLink_.get(); }

    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool HandleMessage(const GUIMessage* message) override;
    void HookUpControls() override;
    void Enter() override;
    void Leave() override;

    // After the end: a fresh match from a new seed, or back to the Two Players menu. On one
    // computer one press of Rematch stands for both players, who sit at the same keyboard.
    void Rematch();
    void LeaveMatch();
    // After the end of a match on one computer: the left player's field plays again on the game
    // screen, and Escape or its end comes back to these results.
    void Watch();
    // The answer to "who leaves": side 0 or 1 forfeits, anything else goes on playing.
    void AnswerWhoLeaves(int side);

    VersusGame* Match() const { return match_.get(); }
    bool LeaveBoxOpen() const { return box_ != nullptr; }
    // What the labels show, for the screen and its tests: a side's name, its score, level and
    // combo while it plays, and its results in its well once the match is over.
    std::u16string SideText(int side) const;
    std::u16string ReadOut(int side, int which) const;
    std::u16string SideResultText(int side) const;
    std::u16string KeysText(int side) const;
    std::u16string CountdownText() const;
    // The time left with a time limit ("2:59", counted up to the next second), empty without one
    // and after the end.
    std::u16string ClockText() const;
    std::u16string WarningText(int side) const;
    std::u16string AttackText(int side) const;
    std::u16string ResultText() const;

private:
    // A button's click calls `Act` on the versus screen that owns the button.
    template <void (GUILayoutVersus::*Act)()> static void OnButton(GUICtrlButton* button);
    void MakeControls();
    void EndMatch();
    void LogStart() const;
    void RefreshLabels();
    void RefreshChat();
    void SendChat();
    void DismissBox();
    enum class BoxKind { kWhoLeaves, kNewPlayer, kNotice };
    void ShowBox(std::unique_ptr<MsgBox> box, BoxKind kind);
    void Answered(BoxKind kind, int32_t result, const std::u16string& text);
    void StartChosen(const std::u16string& name);
    void ShowChooser(bool shown);
    void DrawPicture(const FieldSnapshot& snapshot, const Rect& area);
    // Where a side played on another computer is drawn as a small picture.
    static Rect RemoteViewAt(int side);
    // The side the keyboard plays, and the side the mouse plays (the same in a networked match).
    int KeyboardSide() const;
    Point FieldAt(int side) const;
    int MouseSide() const;

    // A key the screen follows by its presses and releases.
    class HeldKey : public GameInput {
    public:
        bool IsControlKeyDown() override { return held; }
        bool held = false;
    };
    bool HandleMatchKey(uint32_t type, uint32_t key);
    bool BothHere() const { return match_ && match_->IsLocal(0) && match_->IsLocal(1); }

    std::unique_ptr<VersusGame> match_;
    HeldKey keyboardRise_;
    float resultsSeconds_ = 0;
    std::array<std::unique_ptr<GameMgrCtrl>, 2> ctrls_;
    std::unique_ptr<IGameProfile> ownedProfile_;
    std::unique_ptr<MsgBox> box_;
    std::unique_ptr<VersusNetLink> netLink_;
    std::unique_ptr<VersusNetLink> retiredLink_;
    std::vector<std::u16string> chatShown_;
    BoxKind boxKind_ = BoxKind::kWhoLeaves;
    bool choosing_ = false;
    bool watching_ = false; // the results are away while a field of theirs is watched

    std::array<GUICtrlLabel*, 2> sideLabels_{};
    std::array<std::array<GUICtrlLabel*, 3>, 2> readOutLabels_{}; // score, level, combo
    std::array<GUICtrlLabel*, 2> keysLabels_{};
    std::array<int32_t, 2> keysTops_{-1, -1}; // where the layout puts the keys
    std::array<GUICtrlLabel*, 2> sideResultLabels_{};
    GUIControl* chooserBackground_ = nullptr;
    std::array<GUICtrlLabel*, 2> warningLabels_{};
    std::array<GUICtrlLabel*, 2> attackLabels_{};
    GUICtrlLabel* countdownLabel_ = nullptr;
    GUICtrlLabel* clockLabel_ = nullptr;
    GUICtrlLabel* resultLabel_ = nullptr;
    GUICtrlButton* rematchButton_ = nullptr;
    GUICtrlButton* leaveButton_ = nullptr;
    GUICtrlButton* watchButton_ = nullptr;
    GUICtrlLabel* netStatusLabel_ = nullptr;
    GUICtrlScrollList* chatBox_ = nullptr;
    GUICtrlTextBox* chatEntry_ = nullptr;
    int32_t chatLeft_ = 0; // where the layout puts the chat: in the left well
    GUICtrlLabel* chooseLabel_ = nullptr;
    GUICtrlScrollList* secondList_ = nullptr;
    std::array<GUICtrlButton*, 6> chooseButtons_{}; // arrows up and down, new, guest, play, back
};
