// A whole resource data file: the table scan, then loading every resource it defines.
#include "Graphics/ResourceFactories.h"
#include "Resources/ResourceMgr.h"
#include "media_fuzz_support.h"
#include "shared/TextConv.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartNullGraphics();
    static const std::string path = "/tmp/kv_fuzz_resource_" + std::to_string(::getpid()) + ".rdb";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    ResourceMgr& mgr = ResourceMgr::Get();
    mgr.ResetForTesting();
    RegisterResourceFactories(nullptr, nullptr);
    mgr.ReadResourceFile(FromUtf8(path));
    // Every ID of the table, and a little beyond it.
    for (uint32_t id = ResourceMgr::kFirstId; id < ResourceMgr::kFirstId + 200 && id - 100 <= mgr.TableSize();
         ++id) {
        mgr.GetImage(id);
        mgr.GetFont(id);
        mgr.GetSprite(id);
    }
    ReloadAllImages(false);
    ReloadAllImages(true);
    mgr.Terminate();
    return 0;
}
