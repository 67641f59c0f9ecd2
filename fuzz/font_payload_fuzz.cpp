// Font payloads, then measuring, wrapping and laying out text with the parsed font.
#include "Core/LittleEndian.h"
#include "Graphics/TCFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryInBuffer in(data, size);
    std::unique_ptr<TCFontImpl> font = ParseFont(300, in);
    if (!font)
        return 0;
    // Whatever follows the glyph table doubles as text.
    std::u16string text;
    for (size_t i = in.position; i + 1 < size; i += 2)
        text.push_back(char16_t(LittleEndian::ReadU16({data + i, 2})));
    text += u"AB C\n\nD E";
    font->MeasureWidth(text);
    font->TextHeight(text);
    font->WrapText(text, {0, 0, 200, 100});
    WalkText(*font, text, {0, 0}, [](Point, const Rect&) {});
    WalkTextClipped(*font, text, {5, 5}, {0, 0, 100, 60}, [](Point, const Rect&) {});
    return 0;
}
