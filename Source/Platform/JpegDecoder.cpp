#include "Platform/JpegDecoder.h"

#include "Core/Logger.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {
constexpr const char16_t* kLogSource = u"Source/JpegDecoder";

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default handler calls exit(); ours jumps back into the decoder instead.
[[noreturn]] void ErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about damaged data are not worth a line each on stderr.
void QuietMessage(j_common_ptr) {}
} // namespace

struct JpegDecoder::State {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    bool created = false;
    bool started = false;
    bool failed = false;
};

JpegDecoder::JpegDecoder() : state_(std::make_unique<State>()) {}

JpegDecoder::~JpegDecoder() {
    if (state_->created)
        jpeg_destroy_decompress(&state_->info);
}

// The setjmp functions below hold no objects with destructors, so a jump out of libjpeg
// skips nothing that needs cleaning up.
bool JpegDecoder::Open(std::span<const uint8_t> bytes, int32_t expectedWidth, int32_t expectedHeight) {
    State& s = *state_;
    if (s.created || bytes.empty())
        return false;
    s.info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = ErrorExit;
    s.errors.base.output_message = QuietMessage;
    if (setjmp(s.errors.jump)) {
        s.failed = true;
        LOG_WARNING(u"Corrupt JPEG data: %s", static_cast<const char*>(s.errors.message));
        return false;
    }
    jpeg_create_decompress(&s.info);
    s.created = true;
    s.info.mem->max_memory_to_use = kMemoryLimit;
    jpeg_mem_src(&s.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK)
        return s.failed = true, false;
    // The cost of decompressing grows with the size the stream declares, so a small payload
    // must not be able to claim a huge picture.
    if (expectedWidth <= 0 || expectedHeight <= 0 || s.info.image_width != JDIMENSION(expectedWidth) ||
        s.info.image_height != JDIMENSION(expectedHeight)) {
        LOG_WARNING(u"JPEG stream of %ux%u in an image of %dx%d: not decoded", unsigned(s.info.image_width),
                    unsigned(s.info.image_height), expectedWidth, expectedHeight);
        return s.failed = true, false;
    }
    s.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&s.info);
    s.started = true;
    return true;
}

int32_t JpegDecoder::Width() const {
    return state_->started ? int32_t(state_->info.output_width) : 0;
}
int32_t JpegDecoder::Height() const {
    return state_->started ? int32_t(state_->info.output_height) : 0;
}

bool JpegDecoder::ReadRow(uint8_t* rgb) {
    State& s = *state_;
    if (!s.started || s.failed || s.info.output_scanline >= s.info.output_height)
        return false;
    if (setjmp(s.errors.jump)) {
        s.failed = true;
        LOG_WARNING(u"Corrupt JPEG data: %s", static_cast<const char*>(s.errors.message));
        return false;
    }
    JSAMPROW row = rgb;
    return jpeg_read_scanlines(&s.info, &row, 1) == 1;
}
