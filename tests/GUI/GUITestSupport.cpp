#include "GUITestSupport.h"

#include "shared/TextConv.h"

namespace {

class FakeTextLayout : public GUITextLayout {
public:
    FakeTextLayout(FakeGUIGraphics& owner, std::u16string text, Rect area, GUISize size)
        : owner(owner), text(std::move(text)), area(area), size(size) {}
    GUISize GetSize() const override { return size; }
    void Draw() const override {
        owner.Record("text '" + Narrow8(text) + "' at " + std::to_string(area.x) + "," +
                     std::to_string(area.y));
    }

private:
    FakeGUIGraphics& owner;
    std::u16string text;
    Rect area;
    GUISize size;
};

class FakeAnimation : public GUIAnimation {
public:
    FakeAnimation(FakeGUIGraphics& owner, uint32_t sprite) : owner(owner), sprite(sprite) {}
    void Update(float) override {}
    void Restart() override { ++restarts; }
    // The selector sprite the tests use changes frame every tenth of a second.
    float SecondsToNextFrame() const override { return 0.1f; }
    Rect CurrentFrameRect() const override {
        GUISize size = owner.SpriteSize(sprite);
        return {0, 0, size.width, size.height};
    }
    bool HasImage() const override { return true; }
    void Draw(Point at) const override {
        owner.Record("frame " + std::to_string(sprite) + " at " + std::to_string(at.x) + "," +
                     std::to_string(at.y));
    }
    void DrawMirrored(Point at) const override {
        owner.Record("mirrored " + std::to_string(sprite) + " at " + std::to_string(at.x) + "," +
                     std::to_string(at.y));
    }
    int restarts = 0;

private:
    FakeGUIGraphics& owner;
    uint32_t sprite;
};

class CaptureSink : public LogSink {
public:
    void Write(const std::u16string& line) override { LogCapture::Get().lines.push_back(line); }
};

} // namespace

std::string Narrow8(std::u16string_view text) {
    return ToUtf8(std::u16string(text));
}

int FakeGUIGraphics::CountDrawn(const std::string& text) const {
    int count = 0;
    for (const auto& line : drawn)
        if (line.find(text) != std::string::npos)
            ++count;
    return count;
}

void FakeGUIGraphics::Record(const std::string& what) {
    drawn.push_back(target ? "target " + std::to_string(target) + ": " + what : what);
}

std::unique_ptr<GUIAnimation> FakeGUIGraphics::CreateAnimation(uint32_t spriteId) {
    if (!HasSprite(spriteId))
        return nullptr;
    return std::make_unique<FakeAnimation>(*this, spriteId);
}

int32_t FakeGUIGraphics::MeasureWidth(uint32_t id, std::u16string_view text) {
    if (!fonts.contains(id))
        return 0;
    // Widest line, every unit one glyph wide.
    int32_t widest = 0, line = 0;
    for (char16_t c : text) {
        if (c == u'\n') {
            line = 0;
            continue;
        }
        line += fonts[id].glyphWidth;
        widest = std::max(widest, line);
    }
    return widest;
}

std::u16string FakeGUIGraphics::WrapText(uint32_t id, const std::u16string& text, Rect area) {
    // Greedy: a word goes to a new line when it would pass the width.
    std::u16string out, word;
    int32_t lineWidth = 0;
    auto flush = [&] {
        if (word.empty())
            return;
        int32_t w = MeasureWidth(id, word);
        int32_t space = MeasureWidth(id, u" ");
        if (lineWidth > 0 && lineWidth + space + w > area.width) {
            out += u'\n';
            lineWidth = 0;
        } else if (lineWidth > 0) {
            out += u' ';
            lineWidth += space;
        }
        out += word;
        lineWidth += w;
        word.clear();
    };
    for (char16_t c : text) {
        if (c == u' ' || c == u'\n')
            flush();
        else
            word += c;
    }
    flush();
    return out;
}

std::unique_ptr<GUITextLayout> FakeGUIGraphics::LayoutText(uint32_t id, const std::u16string& text,
                                                           Rect area) {
    if (!fonts.contains(id))
        return nullptr;
    int32_t lines = 1;
    for (char16_t c : text)
        lines += c == u'\n';
    int32_t height = text.empty() ? 0 : fonts[id].height * lines;
    return std::make_unique<FakeTextLayout>(*this, text, area, GUISize{MeasureWidth(id, text), height});
}

void FakeGUIGraphics::DrawSprite(Point at, uint32_t id) {
    if (HasSprite(id))
        Record("sprite " + std::to_string(id) + " at " + std::to_string(at.x) + "," + std::to_string(at.y));
}

void FakeGUIGraphics::DrawText(uint32_t id, const std::u16string& text, Point at) {
    if (HasFont(id))
        Record("font " + std::to_string(id) + " '" + Narrow8(text) + "' at " + std::to_string(at.x) + "," +
               std::to_string(at.y));
}

void FakeGUIGraphics::DrawTextInRect(uint32_t id, std::u16string_view text, Rect area) {
    if (HasFont(id))
        Record("font " + std::to_string(id) + " '" + Narrow8(text) + "' in " + std::to_string(area.x) + "," +
               std::to_string(area.y) + "," + std::to_string(area.width) + "," + std::to_string(area.height));
}

void FakeGUIGraphics::DrawRectOutline(Rect r, uint32_t colour) {
    char text[96];
    std::snprintf(text, sizeof text, "outline %d,%d,%d,%d %06X", r.x, r.y, r.width, r.height, colour);
    Record(text);
}

void FakeGUIGraphics::FillRect(Rect r, uint32_t colour) {
    char text[96];
    std::snprintf(text, sizeof text, "fill %d,%d,%d,%d %06X", r.x, r.y, r.width, r.height, colour);
    Record(text);
}

bool FakeGUIGraphics::SetRenderTargetToSpriteImage(uint32_t id) {
    if (!HasSprite(id))
        return false;
    target = id;
    return true;
}

LogCapture& LogCapture::Get() {
    static LogCapture capture;
    static bool installed = false;
    if (!installed) {
        installed = true;
        Logger::Get().AddSink(std::make_unique<CaptureSink>());
    }
    return capture;
}

bool LogCapture::Contains(std::u16string_view text) const {
    for (const auto& line : lines)
        if (line.find(text) != std::u16string::npos)
            return true;
    return false;
}

void GUITest::SetUp() {
    SetGUIGraphics(&gfx);
    gui.Shutdown();
    gui.Initialize(nullptr);
    gui.SetLayoutFactory(nullptr);
    gui.SetMousePos(-1000, -1000);
    LogCapture::Get().Clear();
}

void GUITest::TearDown() {
    gui.Shutdown();
    SetGUIGraphics(nullptr);
}

ControlRecord ButtonRecord(std::u16string name, int32_t x, int32_t y, uint32_t sprite, bool isStatic) {
    return {{std::move(name), x, y, isStatic}, ButtonData{sprite, 0, 0, 0, u""}};
}
ControlRecord SpriteRecord(std::u16string name, int32_t x, int32_t y, uint32_t sprite, bool isStatic) {
    return {{std::move(name), x, y, isStatic}, SpriteData{sprite}};
}
ControlRecord LabelRecord(std::u16string name, int32_t x, int32_t y, std::u16string text, uint32_t font) {
    return {{std::move(name), x, y, false}, LabelData{std::move(text), font}};
}
ControlRecord TextBoxRecord(std::u16string name, int32_t x, int32_t y, uint32_t font, int32_t width) {
    return {{std::move(name), x, y, false}, TextBoxData{u"", font, width}};
}
