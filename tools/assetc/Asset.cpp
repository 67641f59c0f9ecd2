#include "Asset.h"

#include <charconv>
#include <cstdlib>

namespace assetc {

void Options::Fail(const std::string& message) const {
    throw AssetError(where_ + ": " + message);
}

std::string Options::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        Fail("missing option '" + key + "'");
    used_.insert(key);
    return it->second;
}

std::string Options::Get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    used_.insert(key);
    return it->second;
}

static bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int Options::GetInt(const std::string& key) const {
    std::string text = Get(key);
    int value = 0;
    if (!ParseInt(text, value))
        Fail("option '" + key + "' needs a whole number, not '" + text + "'");
    return value;
}

int Options::GetInt(const std::string& key, int fallback) const {
    return Has(key) ? GetInt(key) : fallback;
}

double Options::GetDouble(const std::string& key, double fallback) const {
    if (!Has(key))
        return fallback;
    std::string text = Get(key);
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        Fail("option '" + key + "' needs a number, not '" + text + "'");
    return value;
}

uint32_t ParseColour(const std::string& text, const std::string& where) {
    if (text.size() != 7 || text[0] != '#')
        throw AssetError(where + ": colour '" + text + "' is not #rrggbb");
    uint32_t value = 0;
    for (size_t i = 1; i < 7; ++i) {
        char c = text[i];
        int digit = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
        if (digit < 0)
            throw AssetError(where + ": colour '" + text + "' is not #rrggbb");
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

uint32_t Options::GetColour(const std::string& key, uint32_t fallback) const {
    return Has(key) ? ParseColour(Get(key), where_) : fallback;
}

void Options::CheckAllUsed() const {
    for (const auto& [key, value] : values_) {
        if (!used_.count(key))
            Fail("unknown option '" + key + "'");
    }
}

} // namespace assetc
