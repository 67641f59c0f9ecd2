#pragma once
// The control on the in-game screen through which keys and clicks reach the game. The screen
// wraps it into its control list, gives it the screen's full size and paints the field under it.
#include "Core/Geometry.h"
#include "Core/Translate.h"
#include "Rules/GameServices.h"

#include <string_view>

class GameMgr;

class GameMgrCtrl {
public:
    static constexpr int kTypeCode = 7;
    static constexpr std::u16string_view kName = u"gamefield_ctrl";
    static constexpr std::u16string_view kQuitQuestion =
        TrMark(u"Would you like to quit the current game and exit back to the main menu?");

    explicit GameMgrCtrl(GameMgr& mgr);
    ~GameMgrCtrl();
    GameMgrCtrl(const GameMgrCtrl&) = delete;
    GameMgrCtrl& operator=(const GameMgrCtrl&) = delete;

    bool OnKeyDown(int key);
    bool OnKeyUp(int key);
    bool OnChar(char16_t) { return false; }
    bool OnMouseDown(int button, int x, int y);
    void Update(float seconds);
    bool IsInteractive() const { return true; }
    bool AcceptsFocus() const { return true; }
    int GetType() const { return kTypeCode; }

    bool QuitBoxOpen() const { return quitBox_ != 0; }

    // Keys that steer a replay: Space or P pauses and goes on, 1, 2 and 4 set the speed, Escape
    // leaves it. Nothing else reaches a game being watched.
    static constexpr int kKeyPause = 'P';

private:
    bool OnReplayKey(int key);
    // The keyboard's play on the field: arrows move the cursor, Space or Enter selects under it,
    // Backspace empties the selection.
    bool OnFieldKey(int key);

    GameMgr& mgr_;
    MsgBoxHandle quitBox_ = 0;
};
