#include "Rules/GameReplay.h"

#include "Core/LittleEndian.h"
#include "Rules/GameModes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

namespace {
constexpr char kMagic[8] = {'K', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr uint8_t kKindBits = 0x07;
constexpr uint8_t kFramePaused = 0x08;
constexpr uint8_t kFrameControl = 0x10;
constexpr uint8_t kFrameSameLength = 0x20;
constexpr int kLastMouseButton = 2;
constexpr uint8_t kLastBoxAnswer = 6; // MsgBoxResult::kOption3
constexpr uint8_t kMatchEventBits = 0x18;
constexpr uint8_t kLastMatchEvent = ReplayStep::kAttackSent;

using namespace LittleEndian;

void AppendI16(std::vector<uint8_t>& out, int16_t value) {
    Append(out, value);
}

// Reads front to back; every read after the first short one fails and reads zero.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : bytes_(data, size) {}
    bool Take(size_t n, std::span<const uint8_t>& out) {
        if (!ok_ || bytes_.size() - at_ < n) {
            ok_ = false;
            return false;
        }
        out = bytes_.subspan(at_, n);
        at_ += n;
        return true;
    }
    template <typename T> T Read() {
        std::span<const uint8_t> part;
        return Take(sizeof(T), part) ? Load<T>(part) : T{};
    }
    float ReadFloat() { return std::bit_cast<float>(Read<uint32_t>()); }
    bool Ok() const { return ok_; }
    size_t Left() const { return bytes_.size() - at_; }
    size_t At() const { return at_; }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

void AppendTime(std::vector<uint8_t>& out, const SessionTime& t) {
    for (int32_t v : {t.second, t.minute, t.hour, t.dayOfMonth, t.month, t.yearsSince1900, t.dayOfWeek,
                      t.dayOfYear, t.daylightSaving})
        AppendI32(out, v);
}

SessionTime ReadTime(ByteReader& in) {
    SessionTime t;
    for (int32_t* v : {&t.second, &t.minute, &t.hour, &t.dayOfMonth, &t.month, &t.yearsSince1900,
                       &t.dayOfWeek, &t.dayOfYear, &t.daylightSaving})
        *v = in.Read<int32_t>();
    return t;
}

void AppendText(std::vector<uint8_t>& out, const std::u16string& text, size_t longest) {
    const size_t length = std::min(text.size(), longest);
    AppendU16(out, static_cast<uint16_t>(length));
    for (size_t i = 0; i < length; ++i)
        AppendU16(out, static_cast<uint16_t>(text[i]));
}

// False when the length read is beyond `longest`.
bool ReadText(ByteReader& in, std::u16string& text, size_t longest) {
    const auto length = in.Read<uint16_t>();
    if (length > longest)
        return false;
    for (uint16_t i = 0; i < length && in.Ok(); ++i)
        text.push_back(static_cast<char16_t>(in.Read<uint16_t>()));
    return true;
}

void AppendVersus(std::vector<uint8_t>& out, const VersusReplay& v) {
    AppendI32(out, v.opponentDifficulty);
    AppendU32(out, v.timeLimit);
    out.push_back(v.side);
    AppendI16(out, static_cast<int16_t>(std::clamp<int32_t>(v.fieldAt.x, INT16_MIN, INT16_MAX)));
    AppendI16(out, static_cast<int16_t>(std::clamp<int32_t>(v.fieldAt.y, INT16_MIN, INT16_MAX)));
    AppendText(out, v.opponent, kLongestReplayName);
    out.push_back(v.decided ? 1 : 0);
    out.push_back(v.end);
    out.push_back(static_cast<uint8_t>(v.winner));
    out.push_back(static_cast<uint8_t>(v.who));
}

bool IsSideOrNone(int8_t side) {
    return side >= -1 && side <= 1;
}

// The match block, or none with `error`.
std::optional<VersusReplay> ReadVersus(ByteReader& in, std::string& error) {
    VersusReplay v;
    v.opponentDifficulty = in.Read<int32_t>();
    v.timeLimit = in.Read<uint32_t>();
    v.side = in.Read<uint8_t>();
    v.fieldAt.x = in.Read<int16_t>();
    v.fieldAt.y = in.Read<int16_t>();
    if (!ReadText(in, v.opponent, kLongestReplayName)) {
        error = "the other player's name is too long";
        return std::nullopt;
    }
    const auto decided = in.Read<uint8_t>();
    v.decided = decided != 0;
    v.end = in.Read<uint8_t>();
    v.winner = static_cast<int8_t>(in.Read<uint8_t>());
    v.who = static_cast<int8_t>(in.Read<uint8_t>());
    if (!in.Ok()) {
        error = "the file is cut short";
        return std::nullopt;
    }
    if (v.opponentDifficulty < 0 || v.opponentDifficulty >= static_cast<int32_t>(kDifficultyCount) ||
        v.timeLimit > static_cast<uint32_t>(kMostPlayTime) || v.side > 1) {
        error = "the match's difficulty, time limit or side is out of range";
        return std::nullopt;
    }
    if (decided > 1 || v.end > VersusReplay::kLastEnd || !IsSideOrNone(v.winner) || !IsSideOrNone(v.who)) {
        error = "the match's end is not one";
        return std::nullopt;
    }
    return v;
}

bool IsFrameLength(float seconds) {
    return std::isfinite(seconds) && seconds >= 0.0f && seconds <= kLongestReplayFrame;
}
} // namespace

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

double GameReplay::PlayedSeconds() const {
    double total = 0;
    for (const ReplayStep& step : steps)
        if (step.kind == ReplayStep::Kind::kFrame && !(step.flags & ReplayStep::kPaused))
            total += step.seconds;
    return total;
}

ReplayOutcome OutcomeOf(const GameSessionStatsMult& stats) {
    return {stats.score, stats.clears, stats.mistakes, stats.playTime};
}

ReplayOutcome OutcomeOf(const GameSessionStatsAdd& stats) {
    return {stats.sumTotal, stats.sumsCleared, stats.mistakes, stats.playTime};
}

std::vector<uint8_t> EncodeReplay(const GameReplay& replay) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    out.reserve(128 + replay.steps.size() * 2);
    AppendU16(out, replay.versus ? kReplayVersion : kSinglePlayerReplayVersion);
    AppendU16(out, replay.type);
    AppendI32(out, replay.difficulty);
    AppendU32(out, replay.timeLimit);
    AppendU32(out, replay.seed);
    const PracticeParameters& p = replay.practice;
    for (int32_t v :
         {p.allowedPrimes, p.requiredPrimes, p.minProduct, p.maxProduct, p.minFactors, p.maxFactors})
        AppendI32(out, v);
    AppendU32(out, replay.focusMark);
    AppendText(out, replay.note, kLongestReplayNote);
    AppendTime(out, replay.startTime);
    AppendI16(out, static_cast<int16_t>(std::clamp<int32_t>(replay.sumBlock.x, INT16_MIN, INT16_MAX)));
    AppendI16(out, static_cast<int16_t>(std::clamp<int32_t>(replay.sumBlock.y, INT16_MIN, INT16_MAX)));
    if (replay.versus)
        AppendVersus(out, *replay.versus);
    AppendU32(out, replay.outcome.score);
    AppendU32(out, replay.outcome.cleared);
    AppendU32(out, replay.outcome.mistakes);
    AppendF32(out, replay.outcome.playTime);
    const auto isMatchEvent = [](const ReplayStep& step) { return step.kind == ReplayStep::Kind::kMatch; };
    const size_t written =
        replay.versus
            ? replay.steps.size()
            : replay.steps.size() -
                  static_cast<size_t>(std::count_if(replay.steps.begin(), replay.steps.end(), isMatchEvent));
    AppendU32(out, static_cast<uint32_t>(written));

    std::optional<uint32_t> lastLength;
    for (const ReplayStep& step : replay.steps) {
        const auto kind = static_cast<uint8_t>(step.kind);
        switch (step.kind) {
        case ReplayStep::Kind::kFrame: {
            const uint32_t length = std::bit_cast<uint32_t>(step.seconds);
            uint8_t tag = kind;
            if (step.flags & ReplayStep::kPaused)
                tag |= kFramePaused;
            if (step.flags & ReplayStep::kControlDown)
                tag |= kFrameControl;
            if (lastLength == length)
                tag |= kFrameSameLength;
            out.push_back(tag);
            if (lastLength != length)
                AppendU32(out, length);
            lastLength = length;
            break;
        }
        case ReplayStep::Kind::kPress:
        case ReplayStep::Kind::kCursorPress:
            out.push_back(static_cast<uint8_t>(kind | ((step.flags & 0x03) << 3)));
            AppendI16(out, step.x);
            AppendI16(out, step.y);
            break;
        case ReplayStep::Kind::kCursorMove:
            out.push_back(kind);
            out.push_back(static_cast<uint8_t>(static_cast<int8_t>(step.x)));
            out.push_back(static_cast<uint8_t>(static_cast<int8_t>(step.y)));
            break;
        case ReplayStep::Kind::kFastRise:
            out.push_back(static_cast<uint8_t>(kind | (step.flags ? 0x08 : 0)));
            break;
        case ReplayStep::Kind::kBoxAnswer:
            out.push_back(kind);
            out.push_back(step.flags);
            break;
        case ReplayStep::Kind::kMatch:
            // Only a match's field has match events; a single player's file stays readable by
            // readers of its version.
            if (replay.versus)
                out.push_back(static_cast<uint8_t>(kind | ((step.flags << 3) & kMatchEventBits)));
            break;
        }
    }
    AppendU32(out, Crc32(out.data(), out.size()));
    return out;
}

std::optional<GameReplay> DecodeReplay(const uint8_t* data, size_t size, std::string& error) {
    if (size < sizeof(kMagic) + 2 || std::memcmp(data, kMagic, sizeof(kMagic)) != 0) {
        error = "not a replay file";
        return std::nullopt;
    }
    ByteReader in(data, size);
    std::span<const uint8_t> skipped;
    in.Take(sizeof(kMagic), skipped);
    const auto version = in.Read<uint16_t>();
    if (version != kReplayVersion && version != kSinglePlayerReplayVersion) {
        error = version > kReplayVersion ? "written by a newer version of the game (replay version " +
                                               std::to_string(version) + ")"
                                         : "unknown replay version " + std::to_string(version);
        return std::nullopt;
    }
    if (size < sizeof(kMagic) + 2 + 4) {
        error = "the file is cut short";
        return std::nullopt;
    }
    const size_t body = size - 4;
    if (Crc32(data, body) != Load<uint32_t>(std::span<const uint8_t>(data + body, 4))) {
        error = "the checksum does not match: the file is damaged";
        return std::nullopt;
    }
    ByteReader fields(data, body);
    fields.Take(sizeof(kMagic) + 2, skipped);

    GameReplay replay;
    replay.type = fields.Read<uint16_t>();
    replay.difficulty = fields.Read<int32_t>();
    replay.timeLimit = fields.Read<uint32_t>();
    replay.seed = fields.Read<uint32_t>();
    PracticeParameters& p = replay.practice;
    for (int32_t* v :
         {&p.allowedPrimes, &p.requiredPrimes, &p.minProduct, &p.maxProduct, &p.minFactors, &p.maxFactors})
        *v = fields.Read<int32_t>();
    replay.focusMark = fields.Read<uint32_t>();
    if (!ReadText(fields, replay.note, kLongestReplayNote)) {
        error = "the focus note is too long";
        return std::nullopt;
    }
    replay.startTime = ReadTime(fields);
    replay.sumBlock.x = fields.Read<int16_t>();
    replay.sumBlock.y = fields.Read<int16_t>();
    if (version == kReplayVersion) {
        replay.versus = ReadVersus(fields, error);
        if (!replay.versus)
            return std::nullopt;
    }
    replay.outcome.score = fields.Read<uint32_t>();
    replay.outcome.cleared = fields.Read<uint32_t>();
    replay.outcome.mistakes = fields.Read<uint32_t>();
    replay.outcome.playTime = fields.ReadFloat();
    const auto stepCount = fields.Read<uint32_t>();
    if (!fields.Ok()) {
        error = "the file is cut short";
        return std::nullopt;
    }

    const GameModeVariant* variant = FindGameVariant(replay.type);
    if (!variant || IsLesson(replay.type)) {
        error = "no game of the type " + std::to_string(replay.type) + " can be replayed";
        return std::nullopt;
    }
    if (replay.versus && replay.type != kModeKelvado) {
        error = "a match's field is not a Kelvado game";
        return std::nullopt;
    }
    if (replay.difficulty < 0 || replay.difficulty >= static_cast<int32_t>(kDifficultyCount)) {
        error = "difficulty " + std::to_string(replay.difficulty) + " is out of range";
        return std::nullopt;
    }
    if (replay.timeLimit > static_cast<uint32_t>(kMostPlayTime) ||
        !(replay.outcome.playTime >= 0.0f && replay.outcome.playTime <= kMostPlayTime)) {
        error = "the time limit or the play time is out of range";
        return std::nullopt;
    }
    // Every step takes at least its tag byte.
    if (stepCount > fields.Left()) {
        error = "more steps are announced than the file holds";
        return std::nullopt;
    }
    replay.steps.reserve(stepCount);
    std::optional<float> lastLength;
    for (uint32_t i = 0; i < stepCount; ++i) {
        const auto tag = fields.Read<uint8_t>();
        ReplayStep step;
        const uint8_t kind = tag & kKindBits;
        const auto where = [&] { return " (step " + std::to_string(i) + ")"; };
        switch (kind) {
        case 0:
            if (tag & ~(kKindBits | kFramePaused | kFrameControl | kFrameSameLength)) {
                error = "a frame has unknown flags" + where();
                return std::nullopt;
            }
            if (tag & kFrameSameLength) {
                if (!lastLength) {
                    error = "the first frame repeats the length of none" + where();
                    return std::nullopt;
                }
                step.seconds = *lastLength;
            } else {
                step.seconds = fields.ReadFloat();
            }
            if (!IsFrameLength(step.seconds)) {
                error = "a frame's length is out of range" + where();
                return std::nullopt;
            }
            lastLength = step.seconds;
            step = ReplayStep::Frame(step.seconds, tag & kFramePaused, tag & kFrameControl);
            break;
        case 1:
        case 2:
            step.kind = static_cast<ReplayStep::Kind>(kind);
            step.flags = static_cast<uint8_t>((tag >> 3) & 0x03);
            if ((tag >> 5) != 0 || step.flags > kLastMouseButton) {
                error = "a press names an unknown button" + where();
                return std::nullopt;
            }
            step.x = fields.Read<int16_t>();
            step.y = fields.Read<int16_t>();
            break;
        case 3:
            if (tag != kind) {
                error = "a cursor move has unknown flags" + where();
                return std::nullopt;
            }
            step.kind = ReplayStep::Kind::kCursorMove;
            step.x = static_cast<int8_t>(fields.Read<uint8_t>());
            step.y = static_cast<int8_t>(fields.Read<uint8_t>());
            break;
        case 4:
            if ((tag & ~0x08) != kind) {
                error = "a fast rise has unknown flags" + where();
                return std::nullopt;
            }
            step.kind = ReplayStep::Kind::kFastRise;
            step.flags = (tag & 0x08) ? 1 : 0;
            break;
        case 5:
            step.kind = ReplayStep::Kind::kBoxAnswer;
            step.flags = fields.Read<uint8_t>();
            if (tag != kind || step.flags > kLastBoxAnswer) {
                error = "a box answer is not one" + where();
                return std::nullopt;
            }
            break;
        case 6:
            if (!replay.versus) {
                error = "a single player's game has a match event" + where();
                return std::nullopt;
            }
            step.kind = ReplayStep::Kind::kMatch;
            step.flags = static_cast<uint8_t>((tag & kMatchEventBits) >> 3);
            if ((tag & ~(kKindBits | kMatchEventBits)) != 0 || step.flags > kLastMatchEvent) {
                error = "a match event is not one" + where();
                return std::nullopt;
            }
            break;
        default:
            error = "unknown step kind " + std::to_string(kind) + where();
            return std::nullopt;
        }
        if (!fields.Ok()) {
            error = "the file is cut short" + where();
            return std::nullopt;
        }
        replay.steps.push_back(step);
    }
    if (fields.Left() != 0) {
        error = "bytes follow the last step";
        return std::nullopt;
    }
    return replay;
}
