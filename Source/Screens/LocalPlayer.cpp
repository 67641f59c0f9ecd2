#include "Screens/LocalPlayer.h"

namespace {
LocalPlayerSource installedSource = nullptr;
}

void SetLocalPlayerSource(LocalPlayerSource source) {
    installedSource = source;
}

LocalPlayerInfo GetLocalPlayer() {
    if (installedSource)
        if (std::optional<LocalPlayerInfo> player = installedSource())
            return *player;
    return {u"Unknown", 2};
}
