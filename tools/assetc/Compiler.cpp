#include "Compiler.h"

#include "Art.h"
#include "FontBuilder.h"
#include "ImageCodec.h"
#include "Layouts.h"
#include "Music.h"
#include "SourceText.h"
#include "Synth.h"

#include "Graphics/GraphicsPayloads.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>

namespace assetc {

namespace fs = std::filesystem;

std::vector<std::string> ListManifests(const std::string& dataDir) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".manifest")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

struct Declared {
    std::string where;
    uint32_t id;
    ResourceKind kind;
    std::string name;
    Options options;
    size_t file;
};

uint32_t ParseId(const std::string& text, const std::string& where) {
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 100 || v > 0xFFFFFF)
        throw AssetError(where + ": resource id '" + text + "' must be a number of 100 or more");
    return uint32_t(v);
}

std::vector<uint8_t> SpritePayload(uint32_t imageId, const std::vector<Frame>& frames, int mode) {
    SpriteHeader header;
    header.imageId = imageId;
    header.count = int32_t(frames.size());
    SpriteBody body;
    body.mode = mode;
    for (const Frame& f : frames)
        body.frames.push_back({{f.x, f.y, f.width, f.height}, uint32_t(f.milliseconds)});
    return WriteToBytes([&](BinaryStream& stream) {
        TransferSpriteHeader(stream, header);
        TransferSpriteBody(stream, body, header.count);
    });
}

// Pass 1: every declaration of every manifest, so sprites may name images of other files. IDs
// (the fonts' glyph images included) are unique over all manifests.
std::vector<Declared> ReadDeclarations(const std::vector<std::string>& manifests) {
    static const std::map<std::string, ResourceKind> kinds = {{"image", ResourceKind::Image},
                                                              {"sound", ResourceKind::Sound},
                                                              {"music", ResourceKind::Music},
                                                              {"font", ResourceKind::Font},
                                                              {"sprite", ResourceKind::Sprite}};
    std::vector<Declared> all;
    std::map<uint32_t, std::string> seen;
    for (size_t f = 0; f < manifests.size(); ++f) {
        for (SourceLine& line : ParseSourceFile(manifests[f])) {
            auto kind = kinds.find(line.words[0]);
            if (kind == kinds.end())
                throw AssetError(line.where + ": unknown kind '" + line.words[0] + "'");
            if (line.words.size() != 3)
                throw AssetError(line.where + ": expected '<kind> <id> <name> options...'");
            uint32_t id = ParseId(line.words[1], line.where);
            if (line.words[2].size() > kMaxNameLength)
                throw AssetError(line.where + ": name '" + line.words[2] + "' is longer than 23 characters");
            if (auto it = seen.find(id); it != seen.end())
                throw AssetError(line.where + ": id " + std::to_string(id) + " is already used at " +
                                 it->second);
            seen[id] = line.where;
            all.push_back({line.where, id, kind->second, line.words[2], line.options, f});
            if (kind->second == ResourceKind::Font) {
                uint32_t glyphs = ParseId(line.options.Get("glyphs"), line.where);
                if (auto it = seen.find(glyphs); it != seen.end())
                    throw AssetError(line.where + ": glyph image id " + std::to_string(glyphs) +
                                     " is already used at " + it->second);
                seen[glyphs] = line.where;
            }
        }
    }
    return all;
}

// What the passes after the first share: the drawn sheets, the finished entries with the file each
// goes to, what the layouts learn of the resources, and the sounds being synthesised.
struct Compilation {
    std::string base; // the data folder with a trailing slash
    std::vector<Declared> all;
    std::map<uint32_t, Sheet> sheets;
    std::map<uint32_t, RsdbEntry> entries;
    std::map<uint32_t, size_t> entryFile;
    LayoutContext layout;
    std::map<uint32_t, std::future<std::vector<uint8_t>>> audio;

    void Add(RsdbEntry entry, size_t file) {
        const uint32_t id = entry.id;
        entries[id] = std::move(entry);
        entryFile[id] = file;
    }
};

void NameResourcesForLayouts(Compilation& c) {
    for (const Declared& d : c.all) {
        c.layout.names[d.name] = {d.id, d.kind};
        c.layout.kinds[d.id] = d.kind;
    }
}

// Sounds and music need nothing else: they are synthesised on other threads meanwhile.
void StartAudio(Compilation& c) {
    for (const Declared& d : c.all) {
        const Options* o = &d.options;
        if (d.kind == ResourceKind::Sound) {
            std::string path = c.base + o->Get("synth");
            c.audio[d.id] = std::async(std::launch::async,
                                       [path] { return EncodeWav(SynthesiseEffect(path), kSampleRate); });
        } else if (d.kind == ResourceKind::Music) {
            double quality = o->GetDouble("quality", 0.3);
            if (quality < -0.1 || quality > 1.0)
                o->Fail("quality is -0.1 to 1");
            std::string path = c.base + o->Get("song");
            uint32_t serial = d.id;
            c.audio[d.id] = std::async(std::launch::async, [path, quality, serial] {
                return EncodeOggVorbis(RenderSong(path), kSampleRate, float(quality), serial);
            });
        }
    }
}

// Pass 2: the images first, since sprites and their frames refer to them.
void DrawImages(Compilation& c) {
    for (const Declared& d : c.all) {
        if (d.kind != ResourceKind::Image)
            continue;
        const Options& o = d.options;
        std::string formatName = o.Get("format", "lossless");
        bool lossless = formatName == "lossless";
        ImageFormat format = lossless ? ImageFormat::RunLength : ParseImageFormat(formatName, o);
        int quality = o.GetInt("quality", 90);
        if (quality < 1 || quality > 100)
            o.Fail("quality is 1 to 100");
        Sheet sheet = DrawArt(o.Get("art"), o);
        o.CheckAllUsed();
        c.Add({d.id, d.kind, d.name,
               lossless ? EncodeImageLossless(sheet.image) : EncodeImage(sheet.image, format, quality)},
              d.file);
        c.sheets[d.id] = std::move(sheet);
    }
}

std::vector<uint8_t> CompileSprite(Compilation& c, const Declared& d) {
    const Options& o = d.options;
    uint32_t imageId = ParseId(o.Get("image"), d.where);
    auto sheet = c.sheets.find(imageId);
    if (sheet == c.sheets.end())
        o.Fail("image " + std::to_string(imageId) + " is not a drawn image of the manifests");
    std::string cell = o.Get("cell");
    auto frames = sheet->second.cells.find(cell);
    if (frames == sheet->second.cells.end())
        o.Fail("image " + std::to_string(imageId) + " has no cell '" + cell + "'");
    std::string modeText = o.Get("mode", "loop");
    int mode = modeText == "loop" ? 1 : modeText == "bounce" ? 2 : modeText == "once" ? 0 : -1;
    if (mode < 0)
        o.Fail("mode is loop, bounce or once");
    std::vector<Frame> list = frames->second;
    if (o.Has("ms")) {
        int ms = o.GetInt("ms");
        if (ms <= 0)
            o.Fail("ms must be above 0");
        for (Frame& fr : list)
            fr.milliseconds = ms;
    }
    c.layout.sprites[d.id] = {list[0].width, list[0].height};
    return SpritePayload(imageId, list, mode);
}

FontStyle ReadFontStyle(const Options& o) {
    FontStyle style;
    style.face = o.Get("face");
    style.pixelSize = o.GetInt("size");
    if (style.pixelSize < 6 || style.pixelSize > 120)
        o.Fail("size is 6 to 120 pixels");
    style.fillTop = o.GetColour("fill", 0xFFFFFF);
    style.fillBottom = o.GetColour("fill2", style.fillTop);
    style.outline = o.GetColour("outline", 0x000000);
    style.outlineWidth = o.GetInt("outlinewidth", 1);
    style.shadow = o.GetInt("shadow", 0);
    return style;
}

// A font brings its glyph image along as an entry of its own, in the same file.
std::vector<uint8_t> CompileFont(Compilation& c, const Declared& d) {
    const Options& o = d.options;
    FontStyle style = ReadFontStyle(o);
    int spacing = o.GetInt("spacing", 0);
    if (style.outlineWidth < 0 || style.outlineWidth > 4 || style.shadow < 0 || style.shadow > 4)
        o.Fail("outlinewidth and shadow are 0 to 4");
    std::string chars = o.Get("chars", "all");
    if (chars == "digits")
        style.characters = u"0123456789?-+";
    else if (chars != "all")
        o.Fail("chars is 'all' or 'digits'");
    uint32_t glyphs = ParseId(o.Get("glyphs"), d.where);
    BuiltFont font = BuildFont(style, d.where);
    std::string imageName = d.name.substr(0, kMaxNameLength - 4) + "_img";
    c.Add({glyphs, ResourceKind::Image, imageName, EncodeImageLossless(font.image)}, d.file);
    c.layout.kinds[glyphs] = ResourceKind::Image;
    FontMetrics& metrics = c.layout.fonts[d.id];
    metrics.height = font.height;
    metrics.spacing = spacing;
    for (const BuiltFont::Glyph& g : font.glyphs)
        metrics.widths.emplace(g.character, g.width);
    return FontPayload(font, spacing, glyphs);
}

// Everything that is not an image, in declaration order; sounds and music are collected from
// their threads here.
void CompileTheRest(Compilation& c) {
    for (const Declared& d : c.all) {
        RsdbEntry e{d.id, d.kind, d.name, {}};
        switch (d.kind) {
        case ResourceKind::Image:
            continue;
        case ResourceKind::Sprite:
            e.payload = CompileSprite(c, d);
            break;
        case ResourceKind::Font:
            e.payload = CompileFont(c, d);
            break;
        case ResourceKind::Sound:
        case ResourceKind::Music:
            e.payload = c.audio[d.id].get(); // rethrows a source error
            break;
        }
        d.options.CheckAllUsed();
        c.Add(std::move(e), d.file);
    }
}

// One file per manifest, each listing its entries in ascending id order.
std::vector<CompiledFile> GatherFiles(Compilation& c, const std::vector<std::string>& manifests) {
    std::vector<CompiledFile> files(manifests.size());
    for (size_t f = 0; f < manifests.size(); ++f)
        files[f].fileName = fs::path(manifests[f]).stem().string() + ".rdb";
    for (auto& [id, entry] : c.entries)
        files[c.entryFile[id]].entries.push_back(std::move(entry));
    for (size_t f = 0; f < files.size(); ++f) {
        if (files[f].entries.empty())
            throw AssetError(manifests[f] + ": declares no resources");
        if (files[f].entries.size() > kMaxEntriesPerFile)
            throw AssetError(manifests[f] + ": more than 128 resources; split the manifest");
    }
    return files;
}

} // namespace

std::vector<CompiledFile> CompileData(const std::string& dataDir) {
    std::vector<std::string> manifests = ListManifests(dataDir);
    if (manifests.empty())
        throw AssetError(dataDir + ": no .manifest files");
    Compilation c;
    c.base = dataDir + "/";
    c.all = ReadDeclarations(manifests);
    NameResourcesForLayouts(c);
    StartAudio(c);
    DrawImages(c);
    CompileTheRest(c);
    std::vector<CompiledFile> files = GatherFiles(c, manifests);
    if (fs::is_directory(c.base + "gui")) {
        CompiledFile gui;
        gui.fileName = "gui.rdb";
        gui.raw = CompileLayouts(c.base + "gui", c.layout);
        files.push_back(std::move(gui));
    }
    return files;
}

} // namespace assetc
