#pragma once
// Shared pieces of the asset compiler: pictures as plain pixel arrays, the named frames of a
// drawn sheet, manifest options with their source location, and the one error type the tool
// reports to the user.
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetc {

// Every message carries "file:line: " so a bad source is found at once.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The colour the game treats as transparent.
constexpr uint32_t kColourKey = 0xFF00FF;

// A picture as the game stores it: 0xRRGGBB per pixel, row after row from the top.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Raster() = default;
    Raster(int w, int h, uint32_t fill = kColourKey) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint32_t& At(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    int milliseconds = 100;
};

// A drawn image together with the named frame sequences that sprites pick from it.
struct Sheet {
    Raster image;
    std::map<std::string, std::vector<Frame>> cells;
};

// key=value options of one manifest line. Every option must be used by the compiler, so a
// misspelt key is reported instead of silently ignored.
class Options {
public:
    Options() = default;
    Options(std::string where, std::map<std::string, std::string> values)
        : where_(std::move(where)), values_(std::move(values)) {}

    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    std::string Get(const std::string& key) const; // required
    std::string Get(const std::string& key, const std::string& fallback) const;
    int GetInt(const std::string& key, int fallback) const;
    int GetInt(const std::string& key) const;
    double GetDouble(const std::string& key, double fallback) const;
    uint32_t GetColour(const std::string& key, uint32_t fallback) const; // "#rrggbb"
    // Throws for any key that no Get call asked for.
    void CheckAllUsed() const;
    const std::string& Where() const { return where_; }
    [[noreturn]] void Fail(const std::string& message) const;

private:
    std::string where_;
    std::map<std::string, std::string> values_;
    mutable std::set<std::string> used_;
};

uint32_t ParseColour(const std::string& text, const std::string& where);

} // namespace assetc
