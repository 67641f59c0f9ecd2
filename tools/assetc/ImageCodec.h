#pragma once
// Image payloads: width, height, format code (0 raw RGB, 1 JPEG, 2 run-length of 32-bit
// pixels), then the encoded picture.
#include "Asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetc {

enum class ImageFormat : uint32_t { Raw = 0, Jpeg = 1, RunLength = 2 };

ImageFormat ParseImageFormat(const std::string& text, const Options& where);
std::vector<uint8_t> EncodeImage(const Raster& raster, ImageFormat format, int jpegQuality = 90);
// The smaller of the two lossless encodings (run-length wins on keyed sheets, raw on noise).
std::vector<uint8_t> EncodeImageLossless(const Raster& raster);

} // namespace assetc
