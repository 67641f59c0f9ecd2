#include "Rules/GameSessionStatsMult.h"

#include "Core/BinaryStream.h"
#include "Core/Logger.h"
#include "Rules/GameField.h"

#include <algorithm>

namespace {
constexpr const char16_t* kLogSource = u"Source/GameSessionStatsMult";

// Counts each selected prime block into `table`; a value that is none of the eight primes ends
// the count for this selection.
void CountPrimes(const std::vector<GameFieldBlock*>& selection,
                 std::array<uint32_t, kPrimeSlotCount>& table) {
    for (const GameFieldBlock* block : selection) {
        if (!block || block->IsProductBlock())
            continue;
        int slot = PrimeSlot(block->value);
        if (slot < 0)
            return;
        ++table[slot];
    }
}
} // namespace

SessionTime SessionTime::From(const std::tm& tm) {
    SessionTime t;
    t.second = tm.tm_sec;
    t.minute = tm.tm_min;
    t.hour = tm.tm_hour;
    t.dayOfMonth = tm.tm_mday;
    t.month = tm.tm_mon;
    t.yearsSince1900 = tm.tm_year;
    t.dayOfWeek = tm.tm_wday;
    t.dayOfYear = tm.tm_yday;
    t.daylightSaving = tm.tm_isdst;
    return t;
}

SessionTime SessionTime::Now() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return From(tm);
}

float StoredPlayTime(float seconds) {
    if (!(seconds >= 0)) // not a number, or below 0
        return 0;
    return std::min(seconds, kMostPlayTime);
}

void SessionTime::Serialize(BinaryStream& stream) {
    stream.Transfer(second);
    stream.Transfer(minute);
    stream.Transfer(hour);
    stream.Transfer(dayOfMonth);
    stream.Transfer(month);
    stream.Transfer(yearsSince1900);
    stream.Transfer(dayOfWeek);
    stream.Transfer(dayOfYear);
    stream.Transfer(daylightSaving);
}

void GameSessionStatsMult::Reset() {
    playTime = 0;
    score = 0;
    clears = 0;
    mistakes = 0;
    blocksCleared = 0;
    primeUsed.fill(0);
    primeMissed.fill(0);
    difficulty = 2;
    gameType = kModeKelvado;
    kelvadoClears = 0;
    longestChain = 0;
    timeLimit = 0;
    levelReached = 0;
    focusMark = 0;
    startTime = SessionTime{};
}

void GameSessionStatsMult::RecordClear(const std::vector<GameFieldBlock*>& selection) {
    ++clears;
    blocksCleared += static_cast<uint32_t>(selection.size());
    CountPrimes(selection, primeUsed);
}

void GameSessionStatsMult::RecordMistake(const std::vector<GameFieldBlock*>& selection) {
    ++mistakes;
    CountPrimes(selection, primeMissed);
}

void GameSessionStatsMult::Serialize(BinaryStream& stream, uint32_t primeSlots) {
    stream.Transfer(playTime);
    stream.Transfer(score);
    stream.Transfer(clears);
    stream.Transfer(mistakes);
    stream.Transfer(blocksCleared);
    for (uint32_t i = 0; i < primeSlots; ++i) {
        if (i < kStoredPrimeSlots) {
            stream.Transfer(primeUsed[i]);
            stream.Transfer(primeMissed[i]);
            continue;
        }
        // Pairs beyond the eight primes are passed over, so the rest of this record and every
        // record after it are still read from their own bytes.
        if (i == kStoredPrimeSlots)
            LOG_WARNING(u"Unexpected number of primes in multiplication game session");
        uint32_t unused = 0;
        stream.Transfer(unused);
        stream.Transfer(unused);
    }
    if (stream.IsReading()) {
        for (uint32_t i = primeSlots; i < kStoredPrimeSlots; ++i) {
            primeUsed[i] = 0;
            primeMissed[i] = 0;
        }
    }
    stream.Transfer(difficulty);
    stream.Transfer(gameType);
    stream.Transfer(kelvadoClears);
    stream.Transfer(longestChain);
    stream.Transfer(timeLimit);
    stream.Transfer(levelReached);
    stream.Transfer(focusMark);
    startTime.Serialize(stream);
    if (stream.IsReading()) {
        playTime = StoredPlayTime(playTime);
        for (uint32_t i = 0; i < kStoredPrimeSlots; ++i) {
            primeUsed[i] = std::min(primeUsed[i], kMostPrimeCount);
            primeMissed[i] = std::min(primeMissed[i], kMostPrimeCount);
        }
    }
}

void GameSessionStatsAdd::Serialize(BinaryStream& stream) {
    stream.Transfer(playTime);
    stream.Transfer(sumTotal);
    stream.Transfer(sumsCleared);
    stream.Transfer(mistakes);
    stream.Transfer(addendsUsed);
    stream.Transfer(timeLimit);
    stream.Transfer(difficulty);
    startTime.Serialize(stream);
    if (stream.IsReading())
        playTime = StoredPlayTime(playTime);
}
