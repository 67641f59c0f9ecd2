#include "IdCheck.h"

#include "Compiler.h"

#include <map>

namespace assetc {

namespace {

const char* ManifestKind(ResourceType type) {
    switch (type) {
    case kResourceImage:
        return "image";
    case kResourceSample:
        return "sound";
    case kResourceMusic:
        return "music";
    case kResourceFont:
        return "font";
    case kResourceSprite:
        return "sprite";
    }
    return "?";
}

} // namespace

std::vector<std::string> CheckNamedIds(std::span<const ResourceId> named,
                                       const std::vector<SourceLine>& manifests) {
    std::map<uint32_t, const SourceLine*> declared;
    for (const SourceLine& line : manifests) {
        if (line.words.size() < 3)
            continue;
        char* end = nullptr;
        const unsigned long id = std::strtoul(line.words[1].c_str(), &end, 10);
        if (line.words[1].empty() || *end != '\0')
            continue;
        declared.emplace(uint32_t(id), &line);
    }
    std::vector<std::string> errors;
    for (const ResourceId& want : named) {
        const std::string name(want.name);
        const std::string kind = ManifestKind(want.type);
        auto it = declared.find(want.id);
        if (it == declared.end()) {
            errors.push_back("resource " + std::to_string(want.id) + " (" + kind + " " + name +
                             ") is named in Core/ResourceIds.h but declared by no manifest");
            continue;
        }
        const SourceLine& line = *it->second;
        if (line.words[0] != kind || line.words[2] != name) {
            errors.push_back(line.where + ": resource " + std::to_string(want.id) + " is declared as " +
                             line.words[0] + " " + line.words[2] + ", but Core/ResourceIds.h names it " +
                             kind + " " + name);
        }
    }
    return errors;
}

std::vector<std::string> CheckNamedIds(const std::string& dataDir) {
    std::vector<SourceLine> lines;
    for (const std::string& manifest : ListManifests(dataDir)) {
        std::vector<SourceLine> more = ParseSourceFile(manifest);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return CheckNamedIds(ResourceIds::kAll, lines);
}

} // namespace assetc
