#pragma once
// The product table file "numbers.rdb": an unsigned 32-bit entry count, then per entry the product
// (signed 32-bit), its factor count (one byte) and the factors (one byte each), little-endian.
// The routines serve both directions: the game reads the table with them and tools/numbers writes
// it with them. `Stream` is a BinaryStream, or any reader with the same Transfer and IsReading
// (the game's reader fills what lies past the end of the data with zeros, as the file rules say).
#include "Rules/GameDefines.h"

#include <cstdint>

template <typename Stream> void TransferProductCount(Stream& stream, uint32_t& count) {
    stream.Transfer(count);
}

// Reading: false when the entry claims more than kMaxFactorsPerProduct factors; it then keeps its
// product, no factors and mask 0. Otherwise the factors are read and the prime mask is worked out.
template <typename Stream> bool TransferProductEntry(Stream& stream, ProductEntry& entry) {
    stream.Transfer(entry.product);
    uint8_t count = static_cast<uint8_t>(entry.factors.size());
    stream.Transfer(count);
    if (stream.IsReading()) {
        entry.factors.clear();
        entry.primeMask = 0;
        if (count > kMaxFactorsPerProduct)
            return false;
        entry.factors.resize(count);
    }
    for (int32_t& factor : entry.factors) {
        uint8_t byte = static_cast<uint8_t>(factor);
        stream.Transfer(byte);
        factor = byte;
        if (stream.IsReading()) {
            const int slot = PrimeSlot(factor);
            entry.primeMask |= slot >= 0 ? (1u << slot) : kForeignFactorBit;
        }
    }
    return true;
}
