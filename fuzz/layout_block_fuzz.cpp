// One screen's layout data block: read into a layout, then the screen is hooked up, entered,
// clicked, typed into and drawn. Bad bytes must end in a logged failure, never a crash.
#include "gui_fuzz_support.h"

#include "GUI/GUILayout.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzGUI();
    GUILayout layout(0);
    MemoryInBuffer in(data, size);
    BinaryStream stream(in);
    layout.LoadFromData(stream);
    ExerciseLayout(layout);

    // Whatever was read must write out and read back the same.
    LayoutBlock block = layout.SaveBlock();
    std::vector<uint8_t> bytes = EncodeLayoutBlock(block);
    GUILayout copy(0);
    MemoryInBuffer again(bytes.data(), bytes.size());
    BinaryStream readAgain(again);
    if (!copy.LoadFromData(readAgain) || !(copy.SaveBlock() == block))
        __builtin_trap();
    return 0;
}
