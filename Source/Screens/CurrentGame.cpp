#include "Screens/CurrentGame.h"

#include "Rules/GameField.h"
#include "Rules/GameLogic.h"
#include "Rules/GameMgr.h"

std::optional<int32_t> CurrentFieldLeft() {
    if (GameLogic* logic = GameMgr::Get().Logic())
        if (GameField* field = logic->GetField())
            return field->rect.x;
    return std::nullopt;
}
