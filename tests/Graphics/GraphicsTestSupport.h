#pragma once
// Shared helpers of the graphics and resource tests: a log capture, payload builders and a
// graphics manager running on the null display.
#include "Core/LittleEndian.h"
#include "Core/Logger.h"
#include "Graphics/GraphicsMgr.h"
#include "Graphics/MemorySurface.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/TCImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        Logger::Get().Close();
        Logger::Get().AddSink(std::make_unique<Sink>(lines_));
    }
    ~LogCapture() { Logger::Get().Close(); }

    const std::vector<std::u16string>& Lines() const { return *lines_; }
    int Count(std::u16string_view text) const {
        return int(std::count_if(lines_->begin(), lines_->end(), [&](const std::u16string& line) {
            return line.find(text) != std::u16string::npos;
        }));
    }
    void Clear() { lines_->clear(); }

private:
    using SharedLines = std::shared_ptr<std::vector<std::u16string>>;
    class Sink : public LogSink {
    public:
        explicit Sink(SharedLines lines) : lines_(std::move(lines)) {}
        void Write(const std::u16string& line) override { lines_->push_back(line); }

    private:
        SharedLines lines_;
    };
    SharedLines lines_ = std::make_shared<std::vector<std::u16string>>();
};

inline void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    LittleEndian::AppendU32(out, value);
}

// Image payload: header then the encoded picture.
inline std::vector<uint8_t> ImagePayload(uint32_t width, uint32_t height, uint32_t format,
                                         const std::vector<uint8_t>& encoded) {
    std::vector<uint8_t> out;
    PutU32(out, width);
    PutU32(out, height);
    PutU32(out, format);
    out.insert(out.end(), encoded.begin(), encoded.end());
    return out;
}

// Raw RGB bytes for colours given as 0xRRGGBB.
inline std::vector<uint8_t> RawRgb(const std::vector<uint32_t>& colours) {
    std::vector<uint8_t> out;
    for (uint32_t c : colours) {
        out.push_back(uint8_t(c >> 16));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
    }
    return out;
}

// The graphics manager on a fresh null display of the given depth, terminated afterwards.
class NullGraphics {
public:
    explicit NullGraphics(int bitsPerPixel = 32) {
        GraphicsMgr::Get().SetBackEndFactory(
            [bitsPerPixel] { return std::make_unique<NullDisplay>(bitsPerPixel); });
        EXPECT_TRUE(GraphicsMgr::Get().Init(nullptr, false));
    }
    ~NullGraphics() {
        GraphicsMgr::Get().Terminate();
        GraphicsMgr::Get().SetBackEndFactory(nullptr);
    }
    NullDisplay& Display() const { return *static_cast<NullDisplay*>(GraphicsMgr::Get().BackEnd()); }
    const MemorySurface& Screen() const { return *Display().BackBuffer(); }
    const PixelFormat& Format() const { return Display().Format(); }
    // Display pixel value of a 0xRRGGBB colour.
    uint32_t Pixel(uint32_t rgb) const {
        return Format().FromRgb(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
    }
    uint32_t ScreenPixel(int32_t x, int32_t y) const { return Screen().PixelAt(x, y); }

    // An image made through the manager from raw colours (row by row).
    std::unique_ptr<TCImage> MakeImage(int32_t width, int32_t height, const std::vector<uint32_t>& colours,
                                       uint32_t id = 100) const {
        std::vector<uint8_t> payload = ImagePayload(uint32_t(width), uint32_t(height), 0, RawRgb(colours));
        MemoryInBuffer in(payload.data(), payload.size());
        return GraphicsMgr::Get().CreateImage(id, in);
    }
    // Number of screen pixels equal to the display value of `rgb`.
    int CountScreen(uint32_t rgb) const {
        const uint32_t value = Pixel(rgb);
        int count = 0;
        for (int32_t y = 0; y < Screen().Height(); ++y)
            for (int32_t x = 0; x < Screen().Width(); ++x)
                count += Screen().PixelAt(x, y) == value;
        return count;
    }
};

} // namespace testsupport
