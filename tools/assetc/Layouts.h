#pragma once
// The screens' layout file "gui.rdb", compiled from one readable source per screen in
// data/gui/*.screen and written through the game's own layout serialiser.
//
//   layout 4                                   # the screen's layout id, 0 to 15
//   <type> <name> <x> <y> [static] options...  # one control per line, in drawing order
//
// Types and their options (resources by manifest name or number; x may be "centre" for labels,
// buttons, check boxes, sprites, text boxes and lists (by their widest entry), which centres
// the control on the 1024-pixel screen):
//   button     normal= hover= pressed= font= caption=
//   label      font= text=
//   list       font= highlight= selector= items="A|B|C"
//   sprite     sprite=
//   textbox    font= width= text=
//   scrolllist font= highlight= width= height= items=
//   checkbox   normal= hover= mark=
// A name of "-" leaves the control unnamed. Texts are UTF-8 and take \n for a line break.
#include "Rsdb.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace assetc {

struct DeclaredResource {
    uint32_t id;
    ResourceKind kind;
};

// What the layouts need to know of the fonts: enough to measure a text as the game does.
struct FontMetrics {
    int height = 0;
    int spacing = 0;
    std::map<char16_t, int> widths;
    int Measure(const std::u16string& text) const; // widest line
};

struct SpriteMetrics {
    int width = 0, height = 0; // of the first frame
};

struct LayoutContext {
    std::map<std::string, DeclaredResource> names;
    std::map<uint32_t, ResourceKind> kinds;
    std::map<uint32_t, FontMetrics> fonts;
    std::map<uint32_t, SpriteMetrics> sprites;
};

// The whole layout file; throws AssetError with file and line for a bad screen source.
std::vector<uint8_t> CompileLayouts(const std::string& guiDir, const LayoutContext& context);

} // namespace assetc
