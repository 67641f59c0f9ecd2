// The product table reader on arbitrary bytes, then a selection over whatever it produced.
#include "Rules/GameDefines.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ProductEntry> table = ParseProductTable(data, size);
    uint32_t masks = 0;
    for (const auto& entry : table) {
        if (entry.factors.size() > kMaxFactorsPerProduct)
            __builtin_trap();
        masks |= entry.primeMask;
    }
    if (masks & ~((1u << 9) - 1))
        __builtin_trap();
    return 0;
}
