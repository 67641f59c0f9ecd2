#pragma once
// Common set-up of the media fuzzers: the graphics manager on the null display, no log output.
#include "Graphics/GraphicsMgr.h"
#include "Graphics/JpegRowDecoder.h"
#include "Graphics/NullDisplay.h"
#include "Platform/JpegDecoder.h"

inline void StartNullGraphics() {
    static bool started = [] {
        GraphicsMgr::Get().SetBackEndFactory([] { return std::make_unique<NullDisplay>(32); });
        SetJpegDecoderFactory(&JpegDecoder::Create);
        return GraphicsMgr::Get().Init(nullptr, false);
    }();
    (void)started;
}
