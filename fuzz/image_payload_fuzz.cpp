// Image payloads of all three formats (raw RGB, JPEG, run-length) into surfaces of both depths.
#include "Graphics/GraphicsMgr.h"
#include "Graphics/ImageSources.h"
#include "Graphics/TCImage.h"
#include "media_fuzz_support.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartNullGraphics();
    MemoryInBuffer in(data, size);
    std::unique_ptr<TCImage> image = GraphicsMgr::Get().CreateImage(100, in);
    if (image && image->Surface()) {
        MemoryInBuffer again(data, size);
        GraphicsMgr::Get().ReloadImageData(image.get(), again);
        GraphicsMgr::Get().Blit({-3, -3}, image.get(), {0, 0, image->Size().width, image->Size().height});
    }
    // The 24-bit bitmap path of the 16-bit display, on a small fixed raster.
    if (size > 1) {
        std::vector<uint8_t> bitmap(12 * 7, 0);
        DestImageData dest{bitmap.data(), 12, 3, 2, 1, 0, 3, 7};
        DecodeImage(data[0] % 3, {data + 1, size - 1}, dest);
    }
    return 0;
}
