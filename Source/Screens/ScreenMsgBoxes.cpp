#include "Screens/ScreenMsgBoxes.h"

#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"

#include <optional>
#include <string>

ScreenMsgBoxes::ScreenMsgBoxes() = default;
ScreenMsgBoxes::~ScreenMsgBoxes() {
    CloseAll();
}

int32_t ScreenMsgBoxes::Keep(std::unique_ptr<MsgBox> box) {
    if (!box)
        return 0;
    const int32_t handle = next_++;
    if (next_ <= 0)
        next_ = 1;
    boxes_[handle] = std::move(box);
    return handle;
}

int32_t ScreenMsgBoxes::Create(std::u16string_view text, int32_t buttonLayout) {
    return Keep(MsgBox::CreateMsgBox(std::u16string(text), buttonLayout));
}

int32_t ScreenMsgBoxes::CreateOptions(std::u16string_view text, std::u16string_view caption1,
                                      std::u16string_view caption2, std::u16string_view caption3) {
    const auto optional = [](std::u16string_view caption) {
        return caption.empty() ? std::nullopt : std::optional<std::u16string>(std::u16string(caption));
    };
    return Keep(MsgBox::CreateOptionsMsgBox(std::u16string(text), optional(caption1), optional(caption2),
                                            optional(caption3)));
}

MsgBox* ScreenMsgBoxes::Find(int32_t box) const {
    auto it = boxes_.find(box);
    return it == boxes_.end() ? nullptr : it->second.get();
}

void ScreenMsgBoxes::Show(int32_t box) {
    if (MsgBox* found = Find(box))
        GUIMgr::Get().ShowMsgBox(found);
}

int32_t ScreenMsgBoxes::Result(int32_t box) const {
    MsgBox* found = Find(box);
    return found ? found->GetResult() : kMsgBoxNoAnswer;
}

void ScreenMsgBoxes::Close(int32_t box) {
    auto it = boxes_.find(box);
    if (it == boxes_.end())
        return;
    // A box made but never shown is only destroyed.
    if (GUIMgr::Get().GetMsgBox() == it->second.get())
        GUIMgr::Get().CloseMsgBox(it->second.get());
    boxes_.erase(it);
}

void ScreenMsgBoxes::CloseAll() {
    while (!boxes_.empty())
        Close(boxes_.begin()->first);
}
