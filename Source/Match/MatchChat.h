#pragma once
// The chat between the two players, in the room and during and after a match: lines cleaned like
// names and cut to kMaxChatUnits, at most kLinesPerSecond lines a second from each side (what a
// side sends beyond that is refused there, and what arrives beyond it is dropped here), and the
// last kKeptLines lines for the chat box.
#include "Net/NetMessages.h"

#include <deque>
#include <optional>
#include <string>

struct ChatLine {
    bool own = false; // written on this computer
    std::u16string text;
    friend bool operator==(const ChatLine&, const ChatLine&) = default;
};

class MatchChat {
public:
    static constexpr int kLinesPerSecond = 2;
    static constexpr size_t kKeptLines = 50;

    // The time that passed.
    void Update(float elapsedSeconds) { now_ += elapsedSeconds; }
    // The player sends `text`: the message to send, or nothing when the line is empty once cleaned
    // or the player already sent kLinesPerSecond lines within the last second.
    std::optional<NetMsgChat> Send(std::u16string_view text);
    // A line from the other player; false when it was dropped (empty, or too many too fast).
    bool Receive(const NetMsgChat& message);

    const std::deque<ChatLine>& Lines() const { return lines_; }
    // The lines of another chat between the same players follow this one's (the match's chat
    // going back to the room).
    void Continue(const MatchChat& later);

private:
    struct Limit {
        float times[kLinesPerSecond] = {-10.0f, -10.0f}; // when the last lines went, oldest first
        bool Take(float now);
    };
    void Keep(bool own, std::u16string text);

    float now_ = 0;
    Limit own_, other_;
    std::deque<ChatLine> lines_;
};
