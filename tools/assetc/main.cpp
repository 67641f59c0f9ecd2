// kelvado_assetc: compiles the data folder into the game's resource data files.
//   kelvado_assetc --data <data folder> --out <program folder> [--fonts <ttf folder>]
#include "Compiler.h"
#include "IdCheck.h"
#include "Paint.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string data, out, fonts;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data"))
            data = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out"))
            out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--fonts"))
            fonts = argv[i + 1];
        else {
            std::fprintf(stderr, "kelvado_assetc: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (data.empty() || out.empty()) {
        std::fprintf(stderr, "usage: kelvado_assetc --data <folder> --out <folder> [--fonts <folder>]\n");
        return 2;
    }
    if (!fonts.empty())
        assetc::SetFontDirectory(fonts);
    auto start = std::chrono::steady_clock::now();
    try {
        // The IDs the game's code names must mean the same in the manifests.
        const std::vector<std::string> mismatches = assetc::CheckNamedIds(data);
        for (const std::string& mismatch : mismatches)
            std::fprintf(stderr, "error: %s\n", mismatch.c_str());
        if (!mismatches.empty())
            return 1;
        std::filesystem::create_directories(out);
        size_t total = 0;
        for (const assetc::CompiledFile& file : assetc::CompileData(data)) {
            std::vector<uint8_t> bytes = file.Bytes();
            assetc::WriteFileBytes(out + "/" + file.fileName, bytes);
            total += bytes.size();
            std::printf("kelvado_assetc: %-14s %3zu resources %9zu bytes\n", file.fileName.c_str(),
                        file.entries.size(), bytes.size());
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("kelvado_assetc: %zu bytes in %.1f s\n", total, seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
