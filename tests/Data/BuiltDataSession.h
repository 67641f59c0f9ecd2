#pragma once
// Opens the build's data files through the game's own graphics and resource managers on the
// null display, and closes them again: shared by the data test suites.
#include "Graphics/GraphicsMgr.h"
#include "Graphics/JpegRowDecoder.h"
#include "Graphics/NullDisplay.h"
#include "Graphics/ResourceFactories.h"
#include "Platform/JpegDecoder.h"
#include "Resources/ResourceMgr.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline void OpenBuiltData(const std::string& binDir) {
    GraphicsMgr::Get().SetBackEndFactory([] { return std::make_unique<NullDisplay>(32); });
    SetJpegDecoderFactory(&JpegDecoder::Create);
    ASSERT_TRUE(GraphicsMgr::Get().Init(nullptr, false));
    SetProgramDirectoryForTesting(FromUtf8(binDir + "/"));
    RegisterResourceFactories(nullptr, nullptr);
    ResourceMgr::Get().Init();
}

inline void CloseBuiltData() {
    ResourceMgr::Get().Terminate();
    ResourceMgr::Get().ResetForTesting();
    GraphicsMgr::Get().Terminate();
    GraphicsMgr::Get().SetBackEndFactory(nullptr);
    SetProgramDirectoryForTesting(u"");
}
