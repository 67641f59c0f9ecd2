#pragma once
// Compiled gettext catalogues for tests, laid out as msgfmt writes them: the header, the table of
// English texts and the table of translations as (length, offset) pairs, no hash table, then the
// texts, each followed by a NUL.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

inline const std::string kCatalogueHeader = "Content-Type: text/plain; charset=UTF-8\n";

inline std::vector<uint8_t> CompiledCatalogue(const std::vector<std::pair<std::string, std::string>>& entries,
                                              bool bigEndian = false, uint32_t magic = 0x950412de) {
    std::vector<uint8_t> out;
    auto word = [&](uint32_t w) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(w >> (8 * (bigEndian ? 3 - i : i))));
    };
    const auto count = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28;
    const uint32_t translations = originals + 8 * count;
    const uint32_t at = translations + 8 * count;
    for (uint32_t w : {magic, 0u, count, originals, translations, 0u, at})
        word(w);
    std::string texts;
    std::vector<std::pair<uint32_t, uint32_t>> english, translated;
    for (const auto& entry : entries) {
        english.push_back(
            {static_cast<uint32_t>(entry.first.size()), at + static_cast<uint32_t>(texts.size())});
        texts += entry.first + '\0';
    }
    for (const auto& entry : entries) {
        translated.push_back(
            {static_cast<uint32_t>(entry.second.size()), at + static_cast<uint32_t>(texts.size())});
        texts += entry.second + '\0';
    }
    for (const auto& table : {english, translated})
        for (const auto& [length, offset] : table) {
            word(length);
            word(offset);
        }
    out.insert(out.end(), texts.begin(), texts.end());
    return out;
}

inline void WriteCatalogue(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
