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
    // Control characters, and the characters that draw nothing at all (fillers, joiners,
    // direction marks, variation selectors): a name made of them would show blank.
    auto hidden = [](char16_t unit) {
        return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0xAD || unit == 0x34F ||
               unit == 0x61C || unit == 0x115F || unit == 0x1160 || unit == 0x17B4 || unit == 0x17B5 ||
               (unit >= 0x180B && unit <= 0x180F) || (unit >= 0x200B && unit <= 0x200F) ||
               (unit >= 0x2028 && unit <= 0x202E) || (unit >= 0x2060 && unit <= 0x206F) || unit == 0x3164 ||
               (unit >= 0xFE00 && unit <= 0xFE0F) || unit == 0xFEFF || unit == 0xFFA0 ||
               (unit >= 0xFFF0 && unit <= 0xFFF8);
    };
    // Tag characters and the supplementary variation selectors (U+E0000 to U+E0FFF) draw nothing either.
    auto hiddenPair = [](char16_t lead) { return lead >= 0xDB40 && lead <= 0xDB43; };
    auto high = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    auto low = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::u16string shown;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (high(unit)) {
            if (i + 1 < name.size() && low(name[i + 1])) {
                if (hiddenPair(unit)) {
                    ++i;
                    continue;
                }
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
    // Blanks around the name show as nothing; a name of blanks only is no name.
    constexpr std::u16string_view kBlanks = u" \u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006"
                                            u"\u2007\u2008\u2009\u200A\u202F\u205F\u3000";
    const size_t first = shown.find_first_not_of(kBlanks);
    if (first == std::u16string::npos)
        return u"Unknown";
    return shown.substr(first, shown.find_last_not_of(kBlanks) - first + 1);
}
