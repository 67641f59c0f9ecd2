#include "Screens/GameFieldControl.h"

GameFieldControl::GameFieldControl(GameMgr& mgr, FieldCanvas& canvas)
    : mgr_(mgr), canvas_(canvas), ctrl_(mgr), painter_(canvas) {
    name = std::u16string(GameMgrCtrl::kName);
}

Rect GameFieldControl::GetRect() const {
    const Rect screen = canvas_.ScreenRect();
    return {0, 0, screen.width, screen.height};
}
