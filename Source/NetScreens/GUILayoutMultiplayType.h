#pragma once
// How two players meet: on the local network (the LAN lobby) or by a direct connection, where
// one player hosts and the other types the host's address.
#include "Core/Translate.h"
#include "NetScreens/NetJoin.h"
#include "Screens/GameGUILayout.h"

#include <array>
#include <memory>
#include <string_view>

class GUICtrlButton;
class GUICtrlLabel;
class GUICtrlList;
class GUILayoutPreNetGame;
class MsgBox;

class GUILayoutMultiplayType : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 2;
    static constexpr uint32_t kTitleLayout = 0;
    static constexpr uint32_t kLobbyLayout = 11;
    static constexpr uint32_t kPreGameLayout = 12;
    static const std::array<std::u16string_view, 3> kHelpTexts;

    GUILayoutMultiplayType();
    ~GUILayoutMultiplayType() override;

    void Update(float elapsedSeconds) override;
    void HookUpControls() override;
    void Enter() override;
    void Leave() override;

    // What choosing a row does: 0 the LAN lobby, 1 the direct connection's choice of sides, 2 a
    // match on this computer, after the second player has chosen a profile on the versus screen.
    void ChooseRow(int32_t row);
    // A match on this computer: the logged-in player (or a guest) on the left with the mouse, the
    // player named here (empty: a guest) on the right with the keyboard. False, with the player
    // told why, when that profile cannot be played.
    bool StartSameComputer(const std::u16string& secondName);
    // Starts joining the host at the typed "address[:port]" (see NetJoin), or says why not.
    void JoinAddress(const std::u16string& typed);
    // A message shown when this screen is next entered (why the player was sent back here).
    void SetEntryNotice(const std::u16string& text) { entryNotice_ = text; }

    MsgBox* Box() const { return box_.get(); }
    const NetJoin& Joining() const { return join_; }
    Rect HelpArea() const { return helpArea_; }

private:
    enum class BoxKind { kNone, kSides, kAddress, kNotice };

    static void OnRow(int32_t row, GUICtrlList* list);
    static void OnBack(GUICtrlButton* button);

    void ShowBox(std::unique_ptr<MsgBox> box, BoxKind kind);
    void DismissBox();
    void Answered(BoxKind kind, int32_t result, const std::u16string& text);
    void Host();
    // The pre-game screen, or null after telling the player the layout data lacks it.
    GUILayoutPreNetGame* PreGame();
    void Notice(const std::u16string& text);

    GUICtrlList* typeList_ = nullptr;
    GUICtrlButton* backButton_ = nullptr;
    GUICtrlLabel* helpLabel_ = nullptr;
    Rect helpArea_{};
    int32_t lastHovered_ = -1;
    std::unique_ptr<MsgBox> box_;
    BoxKind boxKind_ = BoxKind::kNone;
    NetJoin join_;
    std::u16string entryNotice_;
};
