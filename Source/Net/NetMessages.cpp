#include "Net/NetMessages.h"

#include "Net/NetworkMgr.h"

#include <algorithm>
#include <cmath>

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
                  NetMsgStartGameQuery, NetMsgStartGameResponse, NetMsgMatchHello, NetMsgMatchStart,
                  NetMsgFieldSnapshot, NetMsgAttack, NetMsgAttackAck, NetMsgMatchEnd, NetMsgRematch,
                  NetMsgChat, NetMsgTimeLimit>(NetworkMgr::Instance());
}

void NetMsgFieldSnapshot::SetBlocks(const std::vector<FieldViewBlock>& view) {
    std::vector<FieldViewBlock> kept = view;
    // When there are more than a frame holds, the lowest blocks matter most: they are the stack.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const FieldViewBlock& a, const FieldViewBlock& b) { return a.row < b.row; });
    if (kept.size() > kMaxBlocks)
        kept.resize(kMaxBlocks);
    blocks.clear();
    blocks.reserve(kept.size() * kBlockBytes);
    for (const FieldViewBlock& block : kept) {
        const int width = std::clamp<int>(block.width, 1, 4) - 1;
        const int height = std::clamp<int>(block.height, 1, 4) - 1;
        const float eighths = std::round((block.row + 1.0f) * kRowEighths);
        blocks.push_back(static_cast<uint8_t>(block.value >> 8));
        blocks.push_back(static_cast<uint8_t>(block.value & 0xFF));
        blocks.push_back(static_cast<uint8_t>(std::min<int>(block.column, 7) | width << 3 | height << 5 |
                                              (block.product ? 0x80 : 0)));
        blocks.push_back(static_cast<uint8_t>(std::clamp(eighths, 0.0f, 255.0f)));
    }
}

std::vector<FieldViewBlock> NetMsgFieldSnapshot::Blocks(int columns, int rows) const {
    std::vector<FieldViewBlock> view;
    const size_t count = std::min(blocks.size() / kBlockBytes, kMaxBlocks);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* at = blocks.data() + i * kBlockBytes;
        FieldViewBlock block;
        block.value = static_cast<uint16_t>(at[0] << 8 | at[1]);
        block.column = at[2] & 7;
        block.width = static_cast<uint8_t>((at[2] >> 3 & 3) + 1);
        block.height = static_cast<uint8_t>((at[2] >> 5 & 3) + 1);
        block.product = (at[2] & 0x80) != 0;
        block.row = static_cast<float>(at[3]) / kRowEighths - 1.0f;
        if (block.column >= columns || block.height > rows)
            continue;
        block.width = static_cast<uint8_t>(std::min<int>(block.width, columns - block.column));
        // The row below the bottom edge is the one rising into the field; nothing stands above
        // the top edge.
        block.row = std::clamp(block.row, -1.0f, static_cast<float>(rows - block.height));
        view.push_back(block);
    }
    return view;
}

namespace {
// Cleans text from the network for showing: control, direction-changing and invisible
// characters and unpaired surrogates removed, cut to `maxUnits` units, blanks around it trimmed.
std::u16string CleanShownText(std::u16string_view name, size_t maxUnits) {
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
                if (shown.size() + 2 > maxUnits)
                    break;
                shown += unit;
                shown += name[++i];
            }
            continue;
        }
        if (low(unit) || hidden(unit))
            continue;
        if (shown.size() + 1 > maxUnits)
            break;
        shown += unit;
    }
    // Blanks around the name show as nothing; a name of blanks only is no name.
    constexpr std::u16string_view kBlanks = u" \u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006"
                                            u"\u2007\u2008\u2009\u200A\u202F\u205F\u3000";
    const size_t first = shown.find_first_not_of(kBlanks);
    if (first == std::u16string::npos)
        return {};
    return shown.substr(first, shown.find_last_not_of(kBlanks) - first + 1);
}
} // namespace

std::u16string SanitizeNetName(std::u16string_view name) {
    std::u16string shown = CleanShownText(name, kMaxNetNameUnits);
    return shown.empty() ? u"Unknown" : shown;
}

std::u16string SanitizeChat(std::u16string_view text) {
    return CleanShownText(text, kMaxChatUnits);
}
