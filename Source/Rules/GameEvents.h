#pragma once
// What a game tells the one who set it up besides the screen: each clear, each mistake and the
// moment its stack reached the top. A two-player match listens to its players' games through it.
#include <cstdint>

struct ClearReport {
    uint32_t chain = 0;      // the combo chain after this clear (0: the clear broke or began none)
    uint32_t factors = 0;    // factors multiplied into the product
    uint32_t scoreAfter = 0; // the game's score with this clear's points
};

class GameEventSink {
public:
    virtual ~GameEventSink() = default;
    virtual void OnClear(const ClearReport& clear) = 0;
    virtual void OnMistake() = 0;
    // Once per game. A game with a listener stops there and asks nothing: the listener decides
    // what happens next (a single game's "Game Over" box does not appear).
    virtual void OnToppedOut() = 0;
};
