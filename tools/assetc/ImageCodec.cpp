#include "ImageCodec.h"

#include "Rsdb.h"

#include <cstdio>
#include <cstring>
#include <csetjmp>
#include <jpeglib.h>

namespace assetc {

ImageFormat ParseImageFormat(const std::string& text, const Options& where) {
    if (text == "raw") return ImageFormat::Raw;
    if (text == "jpeg") return ImageFormat::Jpeg;
    if (text == "rle") return ImageFormat::RunLength;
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
        if (end == literalStart) return;
        PutU32(out, 0x80000000u | uint32_t(end - literalStart));
        for (size_t k = literalStart; k < end; ++k) PutU32(out, px[k]);
    };
    while (i < px.size()) {
        size_t run = 1;
        while (i + run < px.size() && px[i + run] == px[i] && run < 0x7FFFFFFF) ++run;
        if (run >= 3) {
            flushLiteral(i);
            PutU32(out, uint32_t(run));
            PutU32(out, px[i]);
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

void OnJpegError(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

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

Raster DecodeJpeg(const uint8_t* data, size_t size, int width, int height) {
    Raster r(width, height, 0);
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        throw AssetError("JPEG decoding failed");
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::vector<uint8_t> row(size_t(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < width && x < int(cinfo.output_width) && y < height; ++x) {
            r.At(x, y) = uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return r;
}

}  // namespace

std::vector<uint8_t> EncodeImage(const Raster& raster, ImageFormat format, int jpegQuality) {
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(raster.width));
    PutU32(out, uint32_t(raster.height));
    PutU32(out, uint32_t(format));
    switch (format) {
    case ImageFormat::Raw: EncodeRaw(raster, out); break;
    case ImageFormat::Jpeg: EncodeJpeg(raster, jpegQuality, out); break;
    case ImageFormat::RunLength: EncodeRunLength(raster, out); break;
    }
    return out;
}

std::vector<uint8_t> EncodeImageLossless(const Raster& raster) {
    std::vector<uint8_t> rle = EncodeImage(raster, ImageFormat::RunLength);
    std::vector<uint8_t> raw = EncodeImage(raster, ImageFormat::Raw);
    return rle.size() <= raw.size() ? rle : raw;
}

Raster DecodeImage(const std::vector<uint8_t>& payload) {
    if (payload.size() < 12) throw AssetError("image payload shorter than its header");
    int width = int(GetU32(&payload[0])), height = int(GetU32(&payload[4]));
    uint32_t format = GetU32(&payload[8]);
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) throw AssetError("image size out of range");
    const uint8_t* data = payload.data() + 12;
    size_t size = payload.size() - 12;
    if (format == uint32_t(ImageFormat::Jpeg)) return DecodeJpeg(data, size, width, height);
    Raster r(width, height, 0);
    size_t total = r.pixels.size();
    if (format == uint32_t(ImageFormat::Raw)) {
        for (size_t i = 0; i < total && 3 * i + 2 < size; ++i) {
            r.pixels[i] = uint32_t(data[3 * i]) << 16 | uint32_t(data[3 * i + 1]) << 8 | data[3 * i + 2];
        }
        return r;
    }
    if (format != uint32_t(ImageFormat::RunLength)) throw AssetError("unknown image format " + std::to_string(format));
    size_t pos = 0, pixel = 0;
    while (pixel < total && pos + 4 <= size) {
        uint32_t header = GetU32(data + pos);
        pos += 4;
        uint32_t count = std::max<uint32_t>(header & 0x7FFFFFFF, 1);
        bool literal = header & 0x80000000u;
        uint32_t value = 0;
        if (!literal) {
            if (pos + 4 > size) break;
            value = GetU32(data + pos) & 0xFFFFFF;
            pos += 4;
        }
        for (uint32_t k = 0; k < count && pixel < total; ++k) {
            if (literal) {
                if (pos + 4 > size) return r;
                value = GetU32(data + pos) & 0xFFFFFF;
                pos += 4;
            }
            r.pixels[pixel++] = value;
        }
    }
    return r;
}

}  // namespace assetc
