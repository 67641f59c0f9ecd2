#include "SourceText.h"

#include "Rsdb.h"

#include <sstream>

namespace assetc {

namespace {

// Splits a line into words. A '"' opens a quoted part that may hold blanks and the escapes
// \" \\ and \n; the quotes themselves are dropped. A '#' at the start of a word begins a
// comment, so "#rrggbb" colours inside options are values.
std::vector<std::string> SplitWords(const std::string& raw, const std::string& where) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < raw.size()) {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r'))
            ++i;
        if (i >= raw.size() || raw[i] == '#')
            break;
        std::string word;
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') {
            if (raw[i] != '"') {
                word.push_back(raw[i++]);
                continue;
            }
            ++i;
            bool closed = false;
            while (i < raw.size()) {
                char c = raw[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < raw.size()) {
                    char e = raw[i++];
                    word.push_back(e == 'n' ? '\n' : e);
                } else {
                    word.push_back(c);
                }
            }
            if (!closed)
                throw AssetError(where + ": a quoted text is not closed");
        }
        words.push_back(word);
    }
    return words;
}

} // namespace

std::vector<SourceLine> ParseSourceText(const std::string& text, const std::string& fileName) {
    std::vector<SourceLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        SourceLine line;
        line.where = fileName + ":" + std::to_string(number);
        std::map<std::string, std::string> options;
        for (const std::string& word : SplitWords(raw, line.where)) {
            auto eq = word.find('=');
            if (eq == std::string::npos) {
                if (!options.empty())
                    throw AssetError(line.where + ": '" + word + "' must come before the options");
                line.words.push_back(word);
            } else {
                std::string key = word.substr(0, eq);
                if (key.empty())
                    throw AssetError(line.where + ": option without a name: '" + word + "'");
                if (options.count(key))
                    throw AssetError(line.where + ": option '" + key + "' given twice");
                options[key] = word.substr(eq + 1);
            }
        }
        if (line.words.empty() && options.empty())
            continue;
        if (line.words.empty())
            throw AssetError(line.where + ": a line starts with a keyword, not an option");
        line.options = Options(line.where, std::move(options));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<SourceLine> ParseSourceFile(const std::string& path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    return ParseSourceText(std::string(bytes.begin(), bytes.end()), path);
}

} // namespace assetc
