#pragma once
// The LAN lobby: the games announced on the local network, with buttons to create a game or
// join the selected one. It listens for announcements only while it is shown.
#include "Net/NetConnLAN.h"
#include "NetScreens/LanGameList.h"
#include "NetScreens/NetJoin.h"
#include "Screens/GameGUILayout.h"

#include <memory>
#include <string>

class GUICtrlButton;
class GUICtrlScrollList;
class MsgBox;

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
    // Starts joining the game of the selected line (see NetJoin), or says why not.
    void Join();
    // A message shown when the lobby is next entered (why the player was sent back here).
    void SetEntryNotice(const std::u16string& text) { entryNotice_ = text; }
    // Whether this version can host games of the type, and so join them: only those are listed.
    static bool CanJoin(uint16_t gameType);

    const LanGameList& Games() const { return games_; }
    NetConnLAN* Listener() const { return listener_.get(); }
    MsgBox* Box() const { return box_.get(); }
    const NetJoin& Joining() const { return join_; }

private:
    static void OnBack(GUICtrlButton* button);
    static void OnCreate(GUICtrlButton* button);
    static void OnJoin(GUICtrlButton* button);

    void TakeAnnouncements(float frameTime);
    void RemoveLine(int32_t row);
    void ShowBox(const std::u16string& text);
    void DismissBox();

    NetConnHandle<NetConnLAN> listener_;
    LanGameList games_;
    std::unique_ptr<MsgBox> box_;
    NetJoin join_;
    std::u16string entryNotice_;
    bool fullReported_ = false;
    bool foreignTypeReported_ = false;

    GUICtrlButton* backButton_ = nullptr;
    GUICtrlButton* createButton_ = nullptr;
    GUICtrlButton* joinButton_ = nullptr;
    GUICtrlScrollList* gamesList_ = nullptr;
    GUICtrlButton* scrollUp_ = nullptr;
    GUICtrlButton* scrollDown_ = nullptr;
};
