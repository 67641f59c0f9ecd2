#include "SourceText.h"

#include "Rsdb.h"

#include <sstream>

namespace assetc {

std::vector<SourceLine> ParseSourceText(const std::string& text, const std::string& fileName) {
    std::vector<SourceLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos) {
            // "#rrggbb" colours are values, not comments: a comment starts at a "#" after a blank.
            size_t pos = 0;
            while ((pos = raw.find('#', pos)) != std::string::npos) {
                if (pos == 0 || raw[pos - 1] == ' ' || raw[pos - 1] == '\t') {
                    raw.erase(pos);
                    break;
                }
                ++pos;
            }
        }
        std::istringstream words(raw);
        std::string word;
        SourceLine line;
        line.where = fileName + ":" + std::to_string(number);
        std::map<std::string, std::string> options;
        while (words >> word) {
            auto eq = word.find('=');
            if (eq == std::string::npos) {
                if (!options.empty()) throw AssetError(line.where + ": '" + word + "' must come before the options");
                line.words.push_back(word);
            } else {
                std::string key = word.substr(0, eq);
                if (key.empty()) throw AssetError(line.where + ": option without a name: '" + word + "'");
                if (options.count(key)) throw AssetError(line.where + ": option '" + key + "' given twice");
                options[key] = word.substr(eq + 1);
            }
        }
        if (line.words.empty() && options.empty()) continue;
        if (line.words.empty()) throw AssetError(line.where + ": a line starts with a keyword, not an option");
        line.options = Options(line.where, std::move(options));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<SourceLine> ParseSourceFile(const std::string& path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    return ParseSourceText(std::string(bytes.begin(), bytes.end()), path);
}

}  // namespace assetc
