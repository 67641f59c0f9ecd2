// kelvado_assetc: compiles the data folder into the game's resource data files.
//   kelvado_assetc --data <data folder> --out <program folder> [--fonts <ttf folder>]
//   kelvado_assetc --icons <folder>   draws the desktop icons as <folder>/<N>x<N>/apps/kelvado.png
#include "Art.h"
#include "Compiler.h"
#include "IdCheck.h"
#include "Paint.h"

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

int WriteIcons(const std::string& folder) {
    for (int size : kIconSizes) {
        const std::string dir = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(dir);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        assetc::DrawAppIcon(cr, size);
        cairo_destroy(cr);
        const cairo_status_t status = cairo_surface_write_to_png(surface, (dir + "/kelvado.png").c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "error: cannot write %s/kelvado.png: %s\n", dir.c_str(),
                         cairo_status_to_string(status));
            return 1;
        }
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "--icons"))
        return WriteIcons(argv[2]);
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
