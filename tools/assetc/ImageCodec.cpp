#include "ImageCodec.h"

#include "Rsdb.h"

#include "Core/LittleEndian.h"
#include "Graphics/GraphicsPayloads.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace assetc {

ImageFormat ParseImageFormat(const std::string& text, const Options& where) {
    if (text == "raw")
        return ImageFormat::Raw;
    if (text == "jpeg")
        return ImageFormat::Jpeg;
    if (text == "rle")
        return ImageFormat::RunLength;
    where.Fail("image format '" + text + "' is not raw, jpeg or rle");
}

namespace {

void EncodeRaw(const Raster& r, std::vector<uint8_t>& out) {
    for (uint32_t p : r.pixels) {
        out.push_back(uint8_t(p >> 16));
        out.push_back(uint8_t(p >> 8));
        out.push_back(uint8_t(p));
    }
}

// Runs of three or more equal pixels become repeat runs; everything between them is gathered
// into literal runs.
void EncodeRunLength(const Raster& r, std::vector<uint8_t>& out) {
    const std::vector<uint32_t>& px = r.pixels;
    size_t i = 0, literalStart = 0;
    auto flushLiteral = [&](size_t end) {
        if (end == literalStart)
            return;
        LittleEndian::AppendU32(out, 0x80000000u | uint32_t(end - literalStart));
        for (size_t k = literalStart; k < end; ++k)
            LittleEndian::AppendU32(out, px[k]);
    };
    while (i < px.size()) {
        size_t run = 1;
        while (i + run < px.size() && px[i + run] == px[i] && run < 0x7FFFFFFF)
            ++run;
        if (run >= 3) {
            flushLiteral(i);
            LittleEndian::AppendU32(out, uint32_t(run));
            LittleEndian::AppendU32(out, px[i]);
            i += run;
            literalStart = i;
        } else {
            i += run;
        }
    }
    flushLiteral(px.size());
}

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void EncodeJpeg(const Raster& r, int quality, std::vector<uint8_t>& out) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(buffer);
        throw AssetError("JPEG encoding failed");
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(r.width);
    cinfo.image_height = JDIMENSION(r.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(r.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < r.width; ++x) {
            uint32_t p = r.At(x, int(cinfo.next_scanline));
            row[3 * x] = uint8_t(p >> 16);
            row[3 * x + 1] = uint8_t(p >> 8);
            row[3 * x + 2] = uint8_t(p);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    out.insert(out.end(), buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
}

} // namespace

std::vector<uint8_t> EncodeImage(const Raster& raster, ImageFormat format, int jpegQuality) {
    ImageHeader header{uint32_t(raster.width), uint32_t(raster.height), uint32_t(format)};
    std::vector<uint8_t> out =
        WriteToBytes([&header](BinaryStream& stream) { TransferImageHeader(stream, header); });
    switch (format) {
    case ImageFormat::Raw:
        EncodeRaw(raster, out);
        break;
    case ImageFormat::Jpeg:
        EncodeJpeg(raster, jpegQuality, out);
        break;
    case ImageFormat::RunLength:
        EncodeRunLength(raster, out);
        break;
    }
    return out;
}

std::vector<uint8_t> EncodeImageLossless(const Raster& raster) {
    std::vector<uint8_t> rle = EncodeImage(raster, ImageFormat::RunLength);
    std::vector<uint8_t> raw = EncodeImage(raster, ImageFormat::Raw);
    return rle.size() <= raw.size() ? rle : raw;
}

} // namespace assetc
