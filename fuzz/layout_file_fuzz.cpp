// The layout data file: registered through the GUI manager, then every screen is parsed on first
// use and exercised. The first byte chooses between a memory stream and a real file.
#include "gui_fuzz_support.h"

#include "GUI/GUILayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzGUI();
    GUIMgr& gui = GUIMgr::Get();
    if (size == 0)
        return 0;
    bool fromFile = data[0] & 1;
    ++data;
    --size;

    if (fromFile) {
        static const std::string path = "/tmp/fuzz_layout_file_" + std::to_string(getpid()) + ".rdb";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        gui.LoadLayoutFile(path);
    } else {
        MemoryInBuffer in(data, size);
        BinaryStream stream(in);
        gui.LoadLayoutData(stream);
    }
    for (uint32_t id = 0; id < kLayoutIdCount; ++id)
        if (GUILayout* layout = gui.GetLayout(id))
            ExerciseLayout(*layout);
    gui.ClearLayouts();
    return 0;
}
