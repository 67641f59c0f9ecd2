#include "Support/SampleRecords.h"

#include <cmath>

SessionTime StartTimeOf(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    return SessionTime::From(tm);
}

GameSessionStatsMult SampleMult(uint32_t seed) {
    GameSessionStatsMult s;
    s.playTime = 61.5f + static_cast<float>(seed);
    s.score = 1000 + seed;
    s.clears = 2;
    s.mistakes = 3;
    s.blocksCleared = 4;
    for (size_t i = 0; i < s.primeUsed.size(); ++i) {
        s.primeUsed[i] = 10 + static_cast<uint32_t>(i);
        s.primeMissed[i] = 20 + static_cast<uint32_t>(i);
    }
    s.difficulty = 5;
    s.gameType = 0x1002;
    s.kelvadoClears = 6;
    s.longestChain = 7;
    s.timeLimit = 180;
    s.levelReached = 8;
    s.focusMark = 9;
    s.startTime = {1, 2, 3, 4, 5, 126, 6, 7, 1};
    return s;
}

GameSessionStatsAdd SampleAdd(uint32_t seed) {
    GameSessionStatsAdd s;
    s.playTime = 300.0f - static_cast<float>(seed);
    s.sumTotal = 400 + seed;
    s.sumsCleared = 11;
    s.mistakes = 2;
    s.addendsUsed = 30;
    s.timeLimit = 300;
    s.difficulty = 4;
    s.startTime = {9, 8, 7, 6, 5, 4, 3, 2, 0};
    return s;
}

GameSessionStatsMult RecordOf(const PlayedGame& game, std::time_t now) {
    GameSessionStatsMult r;
    r.gameType = game.type;
    r.playTime = game.seconds;
    r.difficulty = game.difficulty;
    r.clears = game.clears;
    r.mistakes = game.mistakes;
    r.focusMark = game.focusMark;
    for (const auto& [slot, used, missed] : game.primes) {
        r.primeUsed[slot] = used;
        r.primeMissed[slot] = missed;
    }
    r.startTime = StartTimeOf(now - static_cast<std::time_t>(std::llround(game.daysAgo * 86400.0)));
    return r;
}
