#pragma once
// The game field as a control of the in-game screen: it covers the whole screen, takes the
// keyboard focus and hands keys, clicks and drawing to the game through GameMgrCtrl.
#include "GUI/GUIControl.h"
#include "Rules/GameMgrCtrl.h"

class GameMgr;

class GameFieldControl : public GUIControl {
public:
    static constexpr uint32_t kType = kCtrlGameField;

    explicit GameFieldControl(GameMgr& mgr);

    Rect GetRect() const override { return ctrl_.GetRect(); }
    bool OnKeyDown(uint32_t key) override { return ctrl_.OnKeyDown(static_cast<int>(key)); }
    bool OnKeyUp(uint32_t key) override { return ctrl_.OnKeyUp(static_cast<int>(key)); }
    bool OnChar(char16_t character) override { return ctrl_.OnChar(character); }
    bool OnMouseDown(uint32_t button, int32_t px, int32_t py) override {
        return ctrl_.OnMouseDown(static_cast<int>(button), px, py);
    }
    void Draw() override { ctrl_.Draw(); }
    bool IsInteractive() const override { return ctrl_.IsInteractive(); }
    uint32_t GetType() const override { return kType; }
    void Update(float elapsedSeconds) override { ctrl_.Update(elapsedSeconds); }
    bool AcceptsFocus() const override { return ctrl_.AcceptsFocus(); }

    const GameMgrCtrl& Game() const { return ctrl_; }

private:
    GameMgrCtrl ctrl_;
};
