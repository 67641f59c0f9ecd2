#pragma once
// The LAN lobby: the games announced on the local network, with buttons to create a game or
// join the selected one. It listens for announcements only while it is shown.
#include "Screens/GameGUILayout.h"
#include "Screens/LanGameList.h"

#include <memory>
#include <string>

class GUICtrlButton;
class GUICtrlScrollList;
class MsgBox;
class NetConnLAN;

class GUILayoutLANLobby : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 11;
    static constexpr uint32_t kTwoPlayersLayout = 2;
    static constexpr uint32_t kPreGameLayout = 12;

    GUILayoutLANLobby();
    ~GUILayoutLANLobby() override;

    void Update(float elapsedSeconds) override;
    void HookUpControls() override;
    void Enter() override;
    void Leave() override;

    // Opens the pre-game screen as the host of a LAN game.
    void Create();
    // Joins the game of the selected line, or says why not.
    void Join();

    const LanGameList& Games() const { return games_; }
    NetConnLAN* Listener() const { return listener_.get(); }
    MsgBox* Box() const { return box_.get(); }

private:
    static void OnBack(GUICtrlButton* button);
    static void OnCreate(GUICtrlButton* button);
    static void OnJoin(GUICtrlButton* button);

    void TakeAnnouncements(float frameTime);
    void RemoveLine(int32_t row);
    void ShowBox(const std::u16string& text);
    void CloseListener();
    void DismissBox();

    std::unique_ptr<NetConnLAN> listener_;
    LanGameList games_;
    std::unique_ptr<MsgBox> box_;
    bool fullReported_ = false;

    GUICtrlButton* backButton_ = nullptr;
    GUICtrlButton* createButton_ = nullptr;
    GUICtrlButton* joinButton_ = nullptr;
    GUICtrlScrollList* gamesList_ = nullptr;
    GUICtrlButton* scrollUp_ = nullptr;
    GUICtrlButton* scrollDown_ = nullptr;
};
