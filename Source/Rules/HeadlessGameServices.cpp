#include "Rules/HeadlessGameServices.h"

MsgBoxHandle HeadlessGameServices::CreateMsgBox(std::u16string_view text, int buttonLayout) {
    if (refuseBoxes)
        return 0;
    MsgBoxHandle handle = nextBox_++;
    Box& box = boxes[handle];
    box.text = std::u16string(text);
    box.buttonLayout = buttonLayout;
    return handle;
}

MsgBoxHandle HeadlessGameServices::CreateOptionsMsgBox(std::u16string_view text, std::u16string_view c1,
                                                       std::u16string_view c2, std::u16string_view c3) {
    MsgBoxHandle handle = c1.empty() ? 0 : CreateMsgBox(text, 4);
    if (!handle)
        return 0;
    Box& box = boxes[handle];
    box.captions.emplace_back(c1);
    if (!c2.empty()) {
        box.captions.emplace_back(c2);
        if (!c3.empty())
            box.captions.emplace_back(c3);
    }
    return handle;
}

void HeadlessGameServices::ShowMsgBox(MsgBoxHandle handle) {
    if (auto it = boxes.find(handle); it != boxes.end())
        it->second.shown = true;
}

int HeadlessGameServices::MsgBoxResultOf(MsgBoxHandle handle) {
    auto it = boxes.find(handle);
    return it == boxes.end() ? MsgBoxResult::kNone : it->second.result;
}

void HeadlessGameServices::CloseMsgBox(MsgBoxHandle handle) {
    if (auto it = boxes.find(handle); it != boxes.end())
        it->second.closed = true;
}

MsgBoxHandle HeadlessGameServices::OpenBox() const {
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if (it->second.shown && !it->second.closed)
            return it->first;
    return 0;
}

const HeadlessGameServices::Box* HeadlessGameServices::BoxInfo(MsgBoxHandle handle) const {
    auto it = boxes.find(handle);
    return it == boxes.end() ? nullptr : &it->second;
}

void HeadlessGameServices::Answer(MsgBoxHandle handle, int result) {
    if (auto it = boxes.find(handle); it != boxes.end())
        it->second.result = result;
}

int HeadlessGameServices::PlaySound(int id, bool loop, float fadeIn) {
    int channel = nextChannel_++;
    if (recordSounds)
        sounds.push_back({id, channel, loop, fadeIn});
    return channel;
}

int HeadlessGameServices::CountSounds(int id) const {
    int n = 0;
    for (const auto& s : sounds)
        n += s.soundId == id;
    return n;
}
