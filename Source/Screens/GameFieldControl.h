#pragma once
// The game field as a control of the in-game screen: it covers the whole screen, takes the
// keyboard focus, hands keys and clicks to the game through GameMgrCtrl and paints the field.
#include "GUI/GUIControl.h"
#include "Rules/GameMgrCtrl.h"
#include "Screens/FieldCanvas.h"
#include "Screens/FieldPainter.h"

class GameMgr;

class GameFieldControl : public GUIControl {
public:
    static constexpr uint32_t kType = kCtrlGameField;

    explicit GameFieldControl(GameMgr& mgr, FieldCanvas& canvas = ScreenFieldCanvas::Get());

    Rect GetRect() const override;
    bool OnKeyDown(uint32_t key) override { return ctrl_.OnKeyDown(static_cast<int>(key)); }
    bool OnKeyUp(uint32_t key) override { return ctrl_.OnKeyUp(static_cast<int>(key)); }
    bool OnChar(char16_t character) override { return ctrl_.OnChar(character); }
    bool OnMouseDown(uint32_t button, int32_t px, int32_t py) override {
        return ctrl_.OnMouseDown(static_cast<int>(button), px, py);
    }
    void Draw() override { painter_.PaintGame(mgr_); }
    // Paints the field as Draw does, on another canvas.
    void Paint(FieldCanvas& canvas) const { FieldPainter(canvas).PaintGame(mgr_); }
    bool IsInteractive() const override { return ctrl_.IsInteractive(); }
    uint32_t GetType() const override { return kType; }
    void Update(float elapsedSeconds) override { ctrl_.Update(elapsedSeconds); }
    bool AcceptsFocus() const override { return ctrl_.AcceptsFocus(); }

    const GameMgrCtrl& Game() const { return ctrl_; }

private:
    GameMgr& mgr_;
    FieldCanvas& canvas_;
    GameMgrCtrl ctrl_;
    FieldPainter painter_;
};
