#include "Screens/GameFieldControl.h"

GameFieldControl::GameFieldControl(GameMgr& mgr) : ctrl_(mgr) {
    name = std::u16string(GameMgrCtrl::kName);
}
