#include "NetScreens/NetNameFit.h"

#include "GUI/GUIGraphics.h"

namespace {
constexpr std::u16string_view kEllipsis = u"..."; // the fonts draw no single-character ellipsis
} // namespace

std::u16string ElideToWidth(uint32_t fontId, std::u16string_view text, int32_t width) {
    GUIGraphics& gfx = GetGUIGraphics();
    if (gfx.MeasureWidth(fontId, text) <= width)
        return std::u16string(text);
    size_t length = text.size();
    while (length > 0) {
        --length;
        if (length > 0 && text[length] >= 0xDC00 && text[length] <= 0xDFFF && text[length - 1] >= 0xD800 &&
            text[length - 1] <= 0xDBFF)
            --length; // a surrogate pair goes as a whole
        std::u16string cut(text.substr(0, length));
        while (!cut.empty() && cut.back() == u' ')
            cut.pop_back();
        cut += kEllipsis;
        if (gfx.MeasureWidth(fontId, cut) <= width)
            return cut;
    }
    return std::u16string(kEllipsis);
}
