// The built data files, read back through the game's resource manager, graphics and sound
// decoders: every resource the game asks for exists with the right kind and reads cleanly.
#include "Audio/AudioDevice.h"
#include "Core/ResourceIds.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/RefSprite.h"
#include "Graphics/ResourceFactories.h"
#include "Graphics/TCFont.h"
#include "Graphics/TCImage.h"
#include "Platform/SoundDecoder.h"
#include "Resources/ResourceFile.h"
#include "Resources/ResourceMgr.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"
#include "shared/Translate.h"

#include "BuiltDataSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string BinDir() {
    const char* dir = std::getenv("KELVADO_BIN_DIR");
    return dir ? dir : "";
}

class BuiltData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenBuiltData(BinDir()); }
    static void TearDownTestSuite() { CloseBuiltData(); }

    // The payload of a resource as stored in its file.
    static std::vector<uint8_t> Payload(uint32_t id) {
        ResourceRecord record = ResourceMgr::Get().Record(id);
        std::ifstream in(ToUtf8(ResourceMgr::Get().Files().at(size_t(record.fileIndex))), std::ios::binary);
        in.seekg(record.entry.offset);
        uint32_t size = 0;
        in.read(reinterpret_cast<char*>(&size), 4);
        std::vector<uint8_t> bytes(size);
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        return bytes;
    }

    static ImageSize ImageSizeOf(uint32_t imageId) {
        ImageHandle image = ResourceMgr::Get().GetImage(imageId);
        return image ? image->Size() : ImageSize{};
    }
};

bool Inside(const Rect& r, ImageSize size) {
    return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= size.width &&
           r.y + r.height <= size.height;
}

TEST_F(BuiltData, EveryNamedIdResolvesToItsKind) {
    ResourceMgr& mgr = ResourceMgr::Get();
    for (const ResourceId& w : ResourceIds::kAll) {
        SCOPED_TRACE(std::to_string(w.id) + " " + std::string(w.name));
        ResourceRecord record = mgr.Record(w.id);
        ASSERT_GE(record.fileIndex, 0) << "no data file defines it";
        EXPECT_EQ(record.entry.typeCode, int32_t(w.type));
        EXPECT_EQ(ToUtf8(record.entry.Name()), w.name);
        switch (w.type) {
        case kResourceImage:
            EXPECT_TRUE(mgr.GetImage(w.id));
            break;
        case kResourceFont: {
            FontHandle font = mgr.GetFont(w.id);
            ASSERT_TRUE(font);
            EXPECT_NE(font->Image(), nullptr) << "its glyph image is missing";
            break;
        }
        case kResourceSprite: {
            SpriteHandle sprite = mgr.GetSprite(w.id);
            ASSERT_TRUE(sprite);
            EXPECT_NE(sprite->Image(), nullptr) << "its frame image is missing";
            break;
        }
        case kResourceSample:
        case kResourceMusic:
            break; // decoded in their own tests
        }
    }
}

TEST_F(BuiltData, EveryEntryHasAUniqueIdAndAShortName) {
    // Read every file's table directly: ids may not repeat across files (the first file read
    // would silently win) and names fit the 23 characters of an entry.
    std::map<uint32_t, std::string> seen;
    for (const auto& file : std::filesystem::directory_iterator(BinDir())) {
        if (file.path().extension() != ".rdb")
            continue;
        std::ifstream in(file.path(), std::ios::binary);
        BinaryStream stream(in);
        ResourceFileHeader header;
        TransferResourceFileHeader(stream, header);
        if (!header.HasIdentifier())
            continue;
        ASSERT_GE(header.count, 1u);
        ASSERT_LE(header.count, 128u);
        for (uint32_t i = 0; i < header.count; ++i) {
            ResourceEntry e;
            TransferResourceEntry(stream, e);
            ASSERT_FALSE(stream.Failed());
            EXPECT_GE(e.id, 100u);
            EXPECT_EQ(e.name[23], u'\0') << e.id;
            EXPECT_FALSE(e.Name().empty()) << e.id;
            auto [it, fresh] = seen.emplace(e.id, file.path().filename().string());
            EXPECT_TRUE(fresh) << "id " << e.id << " in " << file.path().filename() << " and " << it->second;
        }
    }
    EXPECT_GE(seen.size(), std::size(ResourceIds::kAll));
}

TEST_F(BuiltData, FontGlyphsAndSpriteFramesLieInsideTheirImages) {
    ResourceMgr& mgr = ResourceMgr::Get();
    int fonts = 0, sprites = 0;
    for (uint32_t id = 100; id < 100 + mgr.TableSize(); ++id) {
        ResourceRecord record = mgr.Record(id);
        if (record.fileIndex < 0)
            continue;
        SCOPED_TRACE("resource " + std::to_string(id));
        if (record.entry.typeCode == kResourceFont) {
            FontHandle font = mgr.GetFont(id);
            ASSERT_TRUE(font);
            ImageSize size = ImageSizeOf(font->ImageID());
            int glyphs = 0;
            for (uint32_t c = 1; c < 0x10000; ++c) {
                const Rect* g = font->FindGlyph(char16_t(c));
                if (!g)
                    continue;
                ++glyphs;
                EXPECT_TRUE(Inside(*g, size)) << "glyph " << c;
                EXPECT_EQ(g->height, font->Height()) << "glyph " << c;
            }
            EXPECT_GE(glyphs, 10);
            ++fonts;
        } else if (record.entry.typeCode == kResourceSprite) {
            SpriteHandle sprite = mgr.GetSprite(id);
            ASSERT_TRUE(sprite);
            ImageSize size = ImageSizeOf(sprite->ImageID());
            ASSERT_GE(sprite->FrameCount(), 1u);
            for (uint32_t f = 0; f < sprite->FrameCount(); ++f)
                EXPECT_TRUE(Inside(sprite->FrameRect(f), size)) << "frame " << f;
            ++sprites;
        }
    }
    EXPECT_GT(fonts, 0);
    EXPECT_GT(sprites, 0);
}

TEST_F(BuiltData, TextFontsCoverPrintableAsciiAndLatinLetters) {
    // The block font only needs digits; every other font shows names players type.
    for (uint32_t id : {105u, 133u}) {
        FontHandle font = ResourceMgr::Get().GetFont(id);
        ASSERT_TRUE(font);
        for (char16_t c :
             std::u16string(u"AZaz09!?%:.,-()\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00e9\u00f1\u00ff")) {
            EXPECT_NE(font->FindGlyph(c), nullptr) << "font " << id << " lacks " << int(c);
        }
    }
    FontHandle block = ResourceMgr::Get().GetFont(172);
    ASSERT_TRUE(block);
    EXPECT_LE(block->MeasureWidth(u"9999"), 106) << "four digits fit a two-column block";
    EXPECT_LE(block->MeasureWidth(u"97"), 51) << "two digits fit a one-column block";
    EXPECT_LE(block->Height(), 50);
}

// The characters of `text` a font has no picture for (spaces and line breaks need none).
std::u16string MissingGlyphs(const TCFont& font, std::u16string_view text) {
    std::u16string missing;
    for (char16_t c : text)
        if (c != u' ' && c != u'\n' && !font.FindGlyph(c) && missing.find(c) == std::u16string::npos)
            missing.push_back(c);
    return missing;
}

// Every text font draws every letter of every translation: each po/<lang>.po is compiled into the
// program folder, and the translated texts read back through the game's own catalogue reader.
TEST_F(BuiltData, TextFontsDrawEveryCharacterOfEveryTranslation) {
    std::vector<std::pair<uint32_t, FontHandle>> textFonts;
    ResourceMgr& mgr = ResourceMgr::Get();
    for (uint32_t id = 100; id < 100 + mgr.TableSize(); ++id)
        if (mgr.Record(id).fileIndex >= 0 && mgr.Record(id).entry.typeCode == kResourceFont)
            if (FontHandle font = mgr.GetFont(id); font && font->FindGlyph(u'A'))
                textFonts.push_back({id, font});
    ASSERT_FALSE(textFonts.empty());
    // The check finds what it is meant to: a letter no font here has.
    EXPECT_EQ(MissingGlyphs(*textFonts.front().second, u"Z\u00fcge \u201eLos!\u201c \u4e2d"), u"\u4e2d");

    const std::filesystem::path sources = std::filesystem::path(KELVADO_TEST_SOURCE_DIR) / "po";
    for (const auto& entry : std::filesystem::directory_iterator(sources)) {
        if (entry.path().extension() != ".po")
            continue;
        const std::string language = entry.path().stem().string();
        const std::filesystem::path compiled =
            std::filesystem::path(BinDir()) / "locale" / (language + ".mo");
        std::ifstream in(compiled, std::ios::binary);
        ASSERT_TRUE(in) << compiled << " was not built from " << entry.path();
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        std::string error;
        const std::optional<Catalogue> catalogue = Catalogue::Parse(bytes, &error);
        ASSERT_TRUE(catalogue) << compiled << ": " << error;
        std::vector<std::u16string> shown;
        for (const auto& [english, translation] : catalogue->Texts())
            shown.push_back(translation);
        for (const auto& [english, forms] : catalogue->Plurals())
            shown.insert(shown.end(), forms.begin(), forms.end());
        for (const std::u16string& translation : shown)
            for (const auto& [id, font] : textFonts)
                EXPECT_EQ(MissingGlyphs(*font, translation), u"")
                    << language << ": font " << id << " cannot draw \"" << ToUtf8(translation) << "\"";
    }
}

TEST_F(BuiltData, NoDrawnPixelIsNearlyTheColourKey) {
    // The game blits without alpha: a pixel that is almost magenta shows as a pink fringe.
    ResourceMgr& mgr = ResourceMgr::Get();
    for (uint32_t id = 100; id < 100 + mgr.TableSize(); ++id) {
        ResourceRecord record = mgr.Record(id);
        if (record.fileIndex < 0 || record.entry.typeCode != kResourceImage)
            continue;
        ImageHandle image = mgr.GetImage(id);
        ASSERT_TRUE(image) << id;
        const auto* surface = dynamic_cast<const MemorySurface*>(image->Surface());
        ASSERT_NE(surface, nullptr) << id;
        int pinkish = 0;
        for (int32_t y = 0; y < surface->Height(); ++y) {
            for (int32_t x = 0; x < surface->Width(); ++x) {
                uint8_t r, g, b;
                surface->Format().ToRgb(surface->PixelAt(x, y), r, g, b);
                bool key = r == 255 && g == 0 && b == 255;
                pinkish += !key && r > 200 && b > 200 && g < 90;
            }
        }
        EXPECT_EQ(pinkish, 0) << "image " << id;
    }
}

TEST_F(BuiltData, SoundsDecodeAndStayBelowFullScale) {
    for (uint32_t id : {118u, 119u, 120u, 130u, 131u, 132u, 187u}) {
        SCOPED_TRACE(id);
        std::vector<uint8_t> bytes = Payload(id);
        PcmSound pcm;
        std::string error;
        ASSERT_TRUE(DecodeSound(bytes.data(), bytes.size(), pcm, error)) << error;
        ASSERT_GT(pcm.Frames(), size_t(pcm.rate / 50)) << "at least 20 ms";
        EXPECT_LT(pcm.Frames(), size_t(pcm.rate) * 2) << "effects are short";
        int peak = 0;
        for (int16_t s : pcm.samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32000) << "clipped";
        EXPECT_GT(peak, 3000) << "too quiet to hear";
    }
}

TEST_F(BuiltData, MusicLoopsRunIntoTheirStartWithoutAJump) {
    std::vector<size_t> lengths;
    for (uint32_t id : {125u, 126u, 127u}) {
        SCOPED_TRACE(id);
        std::vector<uint8_t> bytes = Payload(id);
        std::string error;
        std::unique_ptr<PcmStreamDecoder> stream = OpenSoundStream(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(stream) << error;
        const int channels = stream->Channels();
        std::vector<int16_t> all, block(4096 * size_t(channels));
        size_t got;
        while ((got = stream->Read(block.data(), 4096)) > 0)
            all.insert(all.end(), block.begin(), block.begin() + long(got * channels));
        size_t frames = all.size() / size_t(channels);
        ASSERT_GT(frames, size_t(stream->Rate()) * 15) << "a loop of at least 15 seconds";
        lengths.push_back(frames);
        int peak = 0;
        double typicalStep = 0;
        for (size_t i = 0; i < all.size(); ++i)
            peak = std::max(peak, std::abs(int(all[i])));
        for (size_t i = size_t(channels); i < all.size(); ++i)
            typicalStep += std::abs(all[i] - all[i - size_t(channels)]);
        typicalStep /= double(all.size());
        EXPECT_LT(peak, 32700) << "clipped";
        // The step from the last frame back to the first is no bigger than the music's own steps.
        for (int c = 0; c < channels; ++c) {
            int seam = std::abs(all[size_t(c)] - all[(frames - 1) * size_t(channels) + size_t(c)]);
            EXPECT_LT(seam, 6 * typicalStep + 200) << "channel " << c;
        }
    }
    // Danger music plays alongside the game music, so both loops have the same length.
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_EQ(lengths[0], lengths[1]);
}

} // namespace
