#include "Match/MatchChat.h"

#include <utility>

bool MatchChat::Limit::Take(float now) {
    if (now - times[0] < 1.0f)
        return false;
    for (int i = 0; i + 1 < kLinesPerSecond; ++i)
        times[i] = times[i + 1];
    times[kLinesPerSecond - 1] = now;
    return true;
}

std::optional<NetMsgChat> MatchChat::Send(std::u16string_view text) {
    std::u16string clean = SanitizeChat(text);
    if (clean.empty() || !own_.Take(now_))
        return std::nullopt;
    NetMsgChat message;
    message.text = clean;
    Keep(true, std::move(clean));
    return message;
}

bool MatchChat::Receive(const NetMsgChat& message) {
    std::u16string clean = SanitizeChat(message.text);
    if (clean.empty() || !other_.Take(now_))
        return false;
    Keep(false, std::move(clean));
    return true;
}

void MatchChat::Continue(const MatchChat& later) {
    for (const ChatLine& line : later.lines_)
        Keep(line.own, line.text);
}

void MatchChat::Keep(bool own, std::u16string text) {
    lines_.push_back({own, std::move(text)});
    while (lines_.size() > kKeptLines)
        lines_.pop_front();
}
