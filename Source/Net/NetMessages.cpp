#include "Net/NetMessages.h"

#include "Net/NetworkMgr.h"

namespace {
using namespace NetWire;

size_t PayloadLength(const MemoryInBuffer& payload) {
    return payload.position <= payload.size ? payload.size - payload.position : 0;
}

NetPayloadLength Fixed(size_t length, size_t) {
    return NetPayloadLength::Complete(length);
}

// A payload of `before` bytes, a string, then `after` bytes.
NetPayloadLength AroundString(const uint8_t* bytes, size_t available, size_t before, size_t after) {
    if (available < before + 2)
        return NetPayloadLength::NeedMore();
    return NetPayloadLength::Complete(before + 2 + 2 * size_t{PeekU16(bytes + before)} + after);
}
} // namespace

std::unique_ptr<NetMsg> NetMsgGameRunning::Create(MemoryInBuffer& payload) {
    if (PayloadLength(payload) < 6)
        return nullptr;
    auto message = std::make_unique<NetMsgGameRunning>();
    message->port = ReadU16(payload);
    message->gameType = ReadU16(payload);
    message->difficulty = ReadU8(payload);
    message->hostName = ReadString(payload);
    return message;
}

NetPayloadLength NetMsgGameRunning::Measure(const uint8_t* bytes, size_t available) {
    return AroundString(bytes, available, 5, 0);
}

size_t NetMsgGameRunning::Write(MemoryOutBuffer& out) const {
    const size_t start = out.position;
    WriteU16(out, port);
    WriteU16(out, gameType);
    WriteU8(out, static_cast<uint8_t>(difficulty));
    WriteString(out, hostName);
    return out.position - start;
}

std::unique_ptr<NetMsg> NetMsgGameClosed::Create(MemoryInBuffer& payload) {
    if (PayloadLength(payload) < 2)
        return nullptr;
    auto message = std::make_unique<NetMsgGameClosed>();
    message->port = ReadU16(payload);
    return message;
}

NetPayloadLength NetMsgGameClosed::Measure(const uint8_t*, size_t available) {
    return Fixed(2, available);
}

size_t NetMsgGameClosed::Write(MemoryOutBuffer& out) const {
    WriteU16(out, port);
    return 2;
}

std::unique_ptr<NetMsg> NetMsgSendMeYourInfo::Create(MemoryInBuffer& payload) {
    if (PayloadLength(payload) != 0)
        return nullptr;
    return std::make_unique<NetMsgSendMeYourInfo>();
}

NetPayloadLength NetMsgSendMeYourInfo::Measure(const uint8_t*, size_t available) {
    return Fixed(0, available);
}

std::unique_ptr<NetMsg> NetMsgPlayerInfo::Create(MemoryInBuffer& payload) {
    if (PayloadLength(payload) < 4)
        return nullptr;
    auto message = std::make_unique<NetMsgPlayerInfo>();
    message->name = ReadString(payload);
    message->difficulty = ReadU8(payload);
    message->ready = ReadU8(payload) != 0;
    return message;
}

NetPayloadLength NetMsgPlayerInfo::Measure(const uint8_t* bytes, size_t available) {
    return AroundString(bytes, available, 0, 2);
}

size_t NetMsgPlayerInfo::Write(MemoryOutBuffer& out) const {
    const size_t start = out.position;
    WriteString(out, name);
    WriteU8(out, difficulty);
    WriteU8(out, ready ? 1 : 0);
    return out.position - start;
}

std::unique_ptr<NetMsg> NetMsgGameInfo::Create(MemoryInBuffer& payload) {
    if (PayloadLength(payload) < 3)
        return nullptr;
    auto message = std::make_unique<NetMsgGameInfo>();
    message->gameType = ReadU16(payload);
    message->difficulty = ReadU8(payload);
    return message;
}

NetPayloadLength NetMsgGameInfo::Measure(const uint8_t*, size_t available) {
    return Fixed(3, available);
}

size_t NetMsgGameInfo::Write(MemoryOutBuffer& out) const {
    WriteU16(out, gameType);
    WriteU8(out, difficulty);
    return 3;
}

std::unique_ptr<NetMsg> NetMsgStartGameQuery::Create(MemoryInBuffer& payload) {
    if (PayloadLength(payload) != 0)
        return nullptr;
    return std::make_unique<NetMsgStartGameQuery>();
}

NetPayloadLength NetMsgStartGameQuery::Measure(const uint8_t*, size_t available) {
    return Fixed(0, available);
}

std::unique_ptr<NetMsg> NetMsgStartGameResponse::Create(MemoryInBuffer& payload) {
    if (PayloadLength(payload) == 0)
        return nullptr;
    auto message = std::make_unique<NetMsgStartGameResponse>();
    message->ready = ReadU8(payload) != 0;
    return message;
}

NetPayloadLength NetMsgStartGameResponse::Measure(const uint8_t*, size_t available) {
    return Fixed(1, available);
}

size_t NetMsgStartGameResponse::Write(MemoryOutBuffer& out) const {
    WriteU8(out, ready ? 1 : 0);
    return 1;
}

void RegisterNetMessages() {
    struct Kind {
        uint16_t id;
        NetMsgFactory create;
        NetPayloadMeasure measure;
    };
    static constexpr Kind kKinds[] = {
        {kNetMsgGameRunning, &NetMsgGameRunning::Create, &NetMsgGameRunning::Measure},
        {kNetMsgGameClosed, &NetMsgGameClosed::Create, &NetMsgGameClosed::Measure},
        {kNetMsgSendMeYourInfo, &NetMsgSendMeYourInfo::Create, &NetMsgSendMeYourInfo::Measure},
        {kNetMsgPlayerInfo, &NetMsgPlayerInfo::Create, &NetMsgPlayerInfo::Measure},
        {kNetMsgGameInfo, &NetMsgGameInfo::Create, &NetMsgGameInfo::Measure},
        {kNetMsgStartGameQuery, &NetMsgStartGameQuery::Create, &NetMsgStartGameQuery::Measure},
        {kNetMsgStartGameResponse, &NetMsgStartGameResponse::Create, &NetMsgStartGameResponse::Measure},
    };
    NetworkMgr& manager = NetworkMgr::Instance();
    for (const Kind& kind : kKinds)
        if (!manager.HasMessage(kind.id))
            manager.RegisterMessage(kind.id, kind.create, kind.measure);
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
