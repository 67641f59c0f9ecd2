#pragma once
// Word for the player that does not answer what they just did on a screen: their profile could
// not be read or saved, or they are playing in another window. Each notice shows in a box with OK
// over whatever screen is up, one at a time, once no other box is open and no game is running.
#include <deque>
#include <memory>
#include <string>
#include <vector>

class MsgBox;

class PlayerNotices {
public:
    static PlayerNotices& Get();

    // Queues the text, unless the same text already waits or shows.
    void Post(std::u16string text);
    // Closes an answered box and shows the next notice when the screen is free (each frame).
    void Update();
    MsgBox* Box() const { return box_.get(); }
    size_t Waiting() const { return waiting_.size(); }
    // Closes the box (before the GUI goes) and hands back every notice not shown yet.
    std::vector<std::u16string> CloseAndTakeUnshown();

private:
    PlayerNotices() = default;
    std::deque<std::u16string> waiting_;
    std::u16string shownText_;
    std::unique_ptr<MsgBox> box_;
};
