#pragma once
// The tool's one text syntax, used by manifests, sound and music sources: one statement per
// line, words separated by blanks, "key=value" words as options, "#" starts a comment.
#include "Asset.h"

#include <string>
#include <vector>

namespace assetc {

struct SourceLine {
    std::string where; // "file:line"
    std::vector<std::string> words;
    Options options;
};

std::vector<SourceLine> ParseSourceText(const std::string& text, const std::string& fileName);
std::vector<SourceLine> ParseSourceFile(const std::string& path);

} // namespace assetc
