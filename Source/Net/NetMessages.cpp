#include "Net/NetMessages.h"

#include "Net/NetworkMgr.h"

namespace {
template <typename... Kinds> void RegisterKinds(NetworkMgr& manager) {
    auto registerKind = [&manager](uint16_t id, NetMsgFactory create, NetPayloadMeasure measure) {
        if (!manager.HasMessage(id))
            manager.RegisterMessage(id, create, measure);
    };
    (registerKind(Kinds::kId, &Kinds::Create, &Kinds::Measure), ...);
}
} // namespace

void RegisterNetMessages() {
    RegisterKinds<NetMsgGameRunning, NetMsgGameClosed, NetMsgSendMeYourInfo, NetMsgPlayerInfo, NetMsgGameInfo,
                  NetMsgStartGameQuery, NetMsgStartGameResponse>(NetworkMgr::Instance());
}

std::u16string SanitizeNetName(std::u16string_view name) {
    auto hidden = [](char16_t unit) {
        return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || (unit >= 0x200B && unit <= 0x200F) ||
               (unit >= 0x2028 && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069) || unit == 0xFEFF;
    };
    auto high = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    auto low = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::u16string shown;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (high(unit)) {
            if (i + 1 < name.size() && low(name[i + 1])) {
                if (shown.size() + 2 > kMaxNetNameUnits)
                    break;
                shown += unit;
                shown += name[++i];
            }
            continue;
        }
        if (low(unit) || hidden(unit))
            continue;
        if (shown.size() + 1 > kMaxNetNameUnits)
            break;
        shown += unit;
    }
    return shown.empty() ? std::u16string(u"Unknown") : shown;
}
