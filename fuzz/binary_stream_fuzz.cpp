// Reads a record of mixed fields from arbitrary bytes through a memory stream: the only
// acceptable failure is the buffer's own overflow error, and the position must stay in bounds.
#include "Core/BinaryStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryInBuffer in(data, size);
    BinaryStream stream(in);
    try {
        // The first byte picks a schedule of field widths, so many layouts get exercised.
        uint8_t plan = 0;
        stream.Transfer(plan);
        while (true) {
            switch (plan & 3) {
            case 0: {
                uint32_t length = 0;
                stream.Transfer(length);
                std::vector<uint8_t> block(length > 4096 ? 4096 : length);
                stream.Transfer(block.data(), block.size());
                break;
            }
            case 1: {
                float value = 0;
                stream.Transfer(value);
                break;
            }
            case 2: {
                uint16_t value = 0;
                stream.Transfer(value);
                break;
            }
            default: {
                int8_t value = 0;
                stream.Transfer(value);
                break;
            }
            }
            plan = static_cast<uint8_t>((plan >> 2) | (plan << 6));
            if (in.position > in.size)
                __builtin_trap();
        }
    } catch (const BufferOverflowError&) {
    }
    if (in.position > in.size)
        __builtin_trap();
    return 0;
}
