#pragma once
// The random draws of one game. Every game owns one, seeded when it starts, so that two games
// started from the same seed at the same difficulty deal the same blocks, whatever else the
// program draws meanwhile. The sequence is the 32-bit Mersenne Twister's, the same on every build.
#include <cstdint>
#include <random>

class GameRandom {
public:
    explicit GameRandom(uint32_t seed = 5489u) : engine_(seed), seed_(seed) {}

    void Seed(uint32_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    uint32_t SeedUsed() const { return seed_; }

    uint32_t Next() { return static_cast<uint32_t>(engine_()); }
    // A number in [0, bound); 0 for a bound of 0 or less.
    int32_t Below(int32_t bound) {
        return bound > 0 ? static_cast<int32_t>(Next() % static_cast<uint32_t>(bound)) : 0;
    }

private:
    std::mt19937 engine_;
    uint32_t seed_;
};
