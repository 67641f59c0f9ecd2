#pragma once
// Compiles the data folder: every "<name>.manifest" becomes "<name>.rdb".
//
// Manifest lines (ids 100 and up, unique over all manifests; names at most 23 characters):
//   image  <id> <name> art=<generator> [format=lossless|rle|raw|jpeg] [quality=1..100] [generator options]
//   sprite <id> <name> image=<image id> cell=<cell> [mode=loop|bounce|once] [ms=<frame time>]
//   font   <id> <name> glyphs=<image id> face=<ttf> size=<pixels> [fill=#rrggbb] [fill2=#rrggbb]
//          [outline=#rrggbb] [outlinewidth=n] [shadow=n] [spacing=n] [chars=all|digits]
//   sound  <id> <name> synth=<file.sfx>
//   music  <id> <name> song=<file.song> [quality=-0.1..1]
#include "Rsdb.h"

#include <map>
#include <string>
#include <vector>

namespace assetc {

struct CompiledFile {
    std::string fileName; // "<name>.rdb", or "gui.rdb" for the layouts
    std::vector<RsdbEntry> entries;
    std::vector<uint8_t> raw; // a file that is not a resource data file (the layouts)
    std::vector<uint8_t> Bytes() const { return raw.empty() ? WriteRsdb(entries) : raw; }
};

// Compiles every manifest of the folder (sorted by file name) into memory, and the screens of
// its gui/ folder into "gui.rdb" (see Layouts.h).
std::vector<CompiledFile> CompileData(const std::string& dataDir);

// The manifests of a data folder, sorted.
std::vector<std::string> ListManifests(const std::string& dataDir);

} // namespace assetc
