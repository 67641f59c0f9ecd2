#pragma once
// The game's message boxes by number: made, shown through the GUI manager, asked for their
// answer, closed and destroyed. Number 0 is never a box.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

class MsgBox;

class ScreenMsgBoxes {
public:
    ScreenMsgBoxes();
    ~ScreenMsgBoxes();

    int32_t Create(std::u16string_view text, int32_t buttonLayout);
    // Empty captions count as missing; 0 without a first caption.
    int32_t CreateOptions(std::u16string_view text, std::u16string_view caption1,
                          std::u16string_view caption2, std::u16string_view caption3);
    void Show(int32_t box);
    // -1 until answered, and for a number that is no open box.
    int32_t Result(int32_t box) const;
    void Close(int32_t box);
    // Closes every box still held (at shutdown).
    void CloseAll();
    size_t Count() const { return boxes_.size(); }
    MsgBox* Find(int32_t box) const;

private:
    int32_t Keep(std::unique_ptr<MsgBox> box);

    std::map<int32_t, std::unique_ptr<MsgBox>> boxes_;
    int32_t next_ = 1;
};
