#include "Layouts.h"

#include "Asset.h"
#include "SourceText.h"

#include "GUI/LayoutData.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace assetc {

namespace fs = std::filesystem;

namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

} // namespace

int FontMetrics::Measure(const std::u16string& text) const {
    int widest = 0, line = 0;
    for (char16_t c : text) {
        if (c == u'\n') {
            widest = std::max(widest, line);
            line = 0;
        } else if (c == u' ') {
            line += height * 3 / 4 + spacing;
        } else if (auto it = widths.find(c); it != widths.end()) {
            line += it->second + spacing;
        }
    }
    return std::max(widest, line);
}

namespace {

class ScreenCompiler {
public:
    explicit ScreenCompiler(const LayoutContext& context) : context_(context) {}

    LayoutBlock Compile(const std::string& path) {
        LayoutBlock block;
        bool haveId = false;
        for (const SourceLine& line : ParseSourceFile(path)) {
            const Options& o = line.options;
            if (line.words[0] == "layout") {
                if (haveId || line.words.size() != 2)
                    throw AssetError(line.where + ": one 'layout <id>' line per screen");
                int id = std::atoi(line.words[1].c_str());
                if (id < 0 || id > 15 || line.words[1].find_first_not_of("0123456789") != std::string::npos)
                    throw AssetError(line.where + ": layout ids are 0 to 15");
                block.id = uint32_t(id);
                haveId = true;
                continue;
            }
            if (!haveId)
                throw AssetError(line.where + ": the screen starts with 'layout <id>'");
            block.controls.push_back(Control(line));
            o.CheckAllUsed();
        }
        if (!haveId)
            throw AssetError(path + ": no 'layout <id>' line");
        std::map<std::u16string, std::string> names;
        for (const ControlRecord& c : block.controls) {
            if (c.common.name.empty())
                continue;
            if (!names.emplace(c.common.name, path).second)
                throw AssetError(path + ": two controls named '" + ToUtf8(c.common.name) + "'");
        }
        return block;
    }

private:
    uint32_t Resource(const Options& o, const std::string& key, ResourceKind kind, bool required = true) {
        if (!o.Has(key)) {
            if (required)
                o.Fail("missing option '" + key + "'");
            return 0;
        }
        std::string value = o.Get(key);
        uint32_t id = 0;
        if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos) {
            id = uint32_t(std::stoul(value));
            auto it = context_.kinds.find(id);
            if (it == context_.kinds.end())
                o.Fail(key + ": no resource " + value);
            if (it->second != kind)
                o.Fail(key + ": resource " + value + " is not a " + KindName(kind));
        } else {
            auto it = context_.names.find(value);
            if (it == context_.names.end())
                o.Fail(key + ": no resource named '" + value + "'");
            if (it->second.kind != kind)
                o.Fail(key + ": '" + value + "' is not a " + KindName(kind));
            id = it->second.id;
        }
        return id;
    }

    std::vector<std::u16string> Items(const Options& o) {
        std::vector<std::u16string> items;
        std::string all = o.Get("items", "");
        if (all.empty())
            return items;
        std::stringstream in(all);
        std::string item;
        while (std::getline(in, item, '|'))
            items.push_back(FromUtf8(item));
        return items;
    }

    int Coordinate(const SourceLine& line, size_t index, int limit) {
        const std::string& text = line.words[index];
        if (text == "centre")
            return -1;
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0')
            throw AssetError(line.where + ": position '" + text + "' is not a number");
        if (v < 0 || v >= limit)
            throw AssetError(line.where + ": position " + text + " lies off the screen");
        return int(v);
    }

    int SpriteWidth(uint32_t sprite) const {
        auto it = context_.sprites.find(sprite);
        return it == context_.sprites.end() ? 0 : it->second.width;
    }

    ControlRecord Control(const SourceLine& line) {
        if (line.words.size() < 4 || line.words.size() > 5 ||
            (line.words.size() == 5 && line.words[4] != "static"))
            throw AssetError(line.where + ": expected '<type> <name> <x> <y> [static] options...'");
        const Options& o = line.options;
        const std::string& type = line.words[0];
        ControlRecord record;
        record.common.name = line.words[1] == "-" ? u"" : FromUtf8(line.words[1]);
        int x = Coordinate(line, 2, kScreenWidth);
        record.common.y = Coordinate(line, 3, kScreenHeight);
        if (record.common.y < 0)
            throw AssetError(line.where + ": only x may be 'centre'");
        record.common.isStatic = line.words.size() == 5;
        int width = 0; // for centring
        if (type == "button") {
            ButtonData d;
            d.normalSprite = Resource(o, "normal", ResourceKind::Sprite);
            d.hoverSprite = Resource(o, "hover", ResourceKind::Sprite, false);
            d.pressedSprite = Resource(o, "pressed", ResourceKind::Sprite, false);
            d.font = Resource(o, "font", ResourceKind::Font, false);
            d.caption = FromUtf8(o.Get("caption", ""));
            width = SpriteWidth(d.normalSprite);
            if (d.font && !d.caption.empty()) {
                auto font = context_.fonts.find(d.font);
                if (font != context_.fonts.end() && font->second.Measure(d.caption) > width - 8)
                    o.Fail("the caption does not fit its button");
            }
            record.data = d;
        } else if (type == "label") {
            LabelData d;
            d.font = Resource(o, "font", ResourceKind::Font);
            d.text = FromUtf8(o.Get("text", ""));
            auto font = context_.fonts.find(d.font);
            width = font == context_.fonts.end() ? 0 : font->second.Measure(d.text);
            record.data = d;
        } else if (type == "list") {
            ListData d;
            d.items = Items(o);
            d.font = Resource(o, "font", ResourceKind::Font);
            d.highlightFont = Resource(o, "highlight", ResourceKind::Font, false);
            d.selectorSprite = Resource(o, "selector", ResourceKind::Sprite, false);
            auto font = context_.fonts.find(d.font);
            for (const std::u16string& item : d.items)
                width = std::max(width, font == context_.fonts.end() ? 0 : font->second.Measure(item));
            record.data = d;
        } else if (type == "sprite") {
            SpriteData d;
            d.sprite = Resource(o, "sprite", ResourceKind::Sprite);
            width = SpriteWidth(d.sprite);
            record.data = d;
        } else if (type == "textbox") {
            TextBoxData d;
            d.text = FromUtf8(o.Get("text", ""));
            d.font = Resource(o, "font", ResourceKind::Font);
            d.width = o.GetInt("width", 200);
            width = d.width;
            record.data = d;
        } else if (type == "scrolllist") {
            ScrollListData d;
            d.items = Items(o);
            d.font = Resource(o, "font", ResourceKind::Font);
            d.highlightFont = Resource(o, "highlight", ResourceKind::Font, false);
            d.width = o.GetInt("width", 200);
            d.height = o.GetInt("height", 300);
            width = d.width;
            record.data = d;
        } else if (type == "checkbox") {
            CheckBoxData d;
            d.normalSprite = Resource(o, "normal", ResourceKind::Sprite);
            d.hoverSprite = Resource(o, "hover", ResourceKind::Sprite, false);
            d.markSprite = Resource(o, "mark", ResourceKind::Sprite);
            width = SpriteWidth(d.normalSprite);
            record.data = d;
        } else {
            throw AssetError(line.where + ": unknown control type '" + type + "'");
        }
        if (x < 0)
            x = (kScreenWidth - width) / 2;
        record.common.x = x;
        return record;
    }

    const LayoutContext& context_;
};

} // namespace

std::vector<uint8_t> CompileLayouts(const std::string& guiDir, const LayoutContext& context) {
    std::vector<std::string> sources;
    for (const auto& entry : fs::directory_iterator(guiDir))
        if (entry.is_regular_file() && entry.path().extension() == ".screen")
            sources.push_back(entry.path().string());
    std::sort(sources.begin(), sources.end());
    if (sources.empty())
        throw AssetError(guiDir + ": no .screen files");
    std::vector<LayoutBlock> blocks;
    std::map<uint32_t, std::string> seen;
    ScreenCompiler compiler(context);
    for (const std::string& source : sources) {
        LayoutBlock block = compiler.Compile(source);
        if (auto it = seen.find(block.id); it != seen.end())
            throw AssetError(source + ": layout " + std::to_string(block.id) + " is already described by " +
                             it->second);
        seen[block.id] = source;
        blocks.push_back(std::move(block));
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const LayoutBlock& a, const LayoutBlock& b) { return a.id < b.id; });
    // The game's own writer: a memory stream large enough for any layout file.
    std::vector<uint8_t> buffer(4 << 20);
    MemoryOutBuffer out(buffer.data(), buffer.size());
    BinaryStream stream(out);
    WriteLayoutFile(stream, blocks);
    buffer.resize(out.position);
    return buffer;
}

} // namespace assetc
