#pragma once
// The versus screen: two Kelvado-mode fields side by side under one referee. On one computer the
// left player plays with the mouse and the right player with the keyboard's cursor (arrows,
// Space or Enter, Backspace); in a networked match the local field is played with both and the
// other player's field is a small picture fed from the network. A countdown comes first, an
// attack row is announced on the side it will hit a second before it lands, and the sent and
// received rows show on each side. The end shows both players' results on the same screen with
// Rematch and Leave.
#include "Core/Translate.h"
#include "Match/VersusGame.h"
#include "Rules/GameMgrCtrl.h"
#include "Screens/GameGUILayout.h"

#include <array>
#include <memory>
#include <string>

class GUICtrlButton;
class GUICtrlLabel;
class IGameProfile;
class MsgBox;

class GUILayoutVersus : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 9;
    static constexpr uint32_t kTwoPlayersLayout = 2;
    // Where the two fields stand; a remote field's picture is drawn at two fifths of its size.
    static constexpr Point kLeftField{200, 61};
    static constexpr Point kRightField{749, 61};
    static constexpr int32_t kFieldWidth = 275;
    static constexpr int32_t kFieldHeight = 660;
    static constexpr Rect kRemoteView{770, 300, 110, 264};
    static constexpr std::u16string_view kWhoLeaves =
        TrMark(u"Who leaves the match? The player who leaves loses.");
    static constexpr std::u16string_view kGuestName = TrMark(u"Guest");

    GUILayoutVersus();
    ~GUILayoutVersus() override;

    // The versus screen when the layout data has it.
    static GUILayoutVersus* Find();

    // Begins a match. `profiles[s]` keeps side s's games (none: a guest); `owned` are profiles the
    // screen keeps open for the match (the second player's on one computer).
    void StartMatch(const VersusStart& start, std::array<bool, 2> local,
                    std::array<IGameProfile*, 2> profiles, std::unique_ptr<IGameProfile> owned = nullptr);

    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool HandleMessage(const GUIMessage* message) override;
    void HookUpControls() override;
    void Leave() override;

    // After the end: a fresh match from a new seed, or back to the Two Players menu. On one
    // computer one press of Rematch stands for both players, who sit at the same keyboard.
    void Rematch();
    void LeaveMatch();
    // The answer to "who leaves": side 0 or 1 forfeits, anything else goes on playing.
    void AnswerWhoLeaves(int side);

    VersusGame* Match() const { return match_.get(); }
    bool LeaveBoxOpen() const { return box_ != nullptr; }
    // What the labels show, for the screen and its tests.
    std::u16string SideText(int side) const;
    std::u16string CountdownText() const;
    std::u16string WarningText(int side) const;
    std::u16string AttackText(int side) const;
    std::u16string ResultText() const;

private:
    static void OnRematch(GUICtrlButton* button);
    static void OnLeave(GUICtrlButton* button);
    void MakeControls();
    void EndMatch();
    void RefreshLabels();
    void DismissBox();
    void DrawPicture(const FieldSnapshot& snapshot, const Rect& area);
    // The side the keyboard plays, and the side the mouse plays (the same in a networked match).
    int KeyboardSide() const;
    Point FieldAt(int side) const;
    int MouseSide() const;

    std::unique_ptr<VersusGame> match_;
    std::array<std::unique_ptr<GameMgrCtrl>, 2> ctrls_;
    std::unique_ptr<IGameProfile> ownedProfile_;
    std::unique_ptr<MsgBox> box_;

    std::array<GUICtrlLabel*, 2> sideLabels_{};
    std::array<GUICtrlLabel*, 2> warningLabels_{};
    std::array<GUICtrlLabel*, 2> attackLabels_{};
    GUICtrlLabel* countdownLabel_ = nullptr;
    GUICtrlLabel* resultLabel_ = nullptr;
    GUICtrlButton* rematchButton_ = nullptr;
    GUICtrlButton* leaveButton_ = nullptr;
};

// The room's way into a networked match: shows the versus screen with `localSide` played here
// by the logged-in player and the other side fed through the returned seam (none when the layout
// data has no versus screen).
VersusRemoteFeed* StartVersusGame(const VersusStart& start, int localSide);
// The match on the versus screen, for the network side to take the local side's doings from.
VersusGame* RunningVersusGame();
