#include "BinaryStream.h"

#include <cstring>
#include <limits>

namespace {
const char16_t* const kSeekUnsupported = u"Seeking unsupported on memory streams.";
}

const uint8_t* MemoryInBuffer::Read(size_t n) {
    if (n > size || position > size - n)
        throw BufferOverflowError();
    const uint8_t* at = bytes + position;
    position += n;
    return at;
}

void MemoryInBuffer::Read(void* out, size_t n) {
    const uint8_t* at = Read(n);
    if (n)
        std::memcpy(out, at, n);
}

void MemoryOutBuffer::Write(const void* data, size_t n) {
    if (n > size || position > size - n)
        throw BufferOverflowError();
    if (n)
        std::memcpy(bytes + position, data, n);
    position += n;
}

void BinaryStream::Transfer(void* value, size_t n) {
    if (outFile_) {
        outFile_->write(static_cast<const char*>(value), static_cast<std::streamsize>(n));
    } else if (outMemory_) {
        outMemory_->Write(value, n);
    } else if (inMemory_) {
        inMemory_->Read(value, n);
    } else if (inFile_) {
        // Read into a scratch copy so that a short read changes only the bytes it delivered.
        char scratch[256];
        char* dest = static_cast<char*>(value);
        while (n > 0 && *inFile_) {
            size_t chunk = n < sizeof scratch ? n : sizeof scratch;
            inFile_->read(scratch, static_cast<std::streamsize>(chunk));
            std::streamsize got = inFile_->gcount();
            std::memcpy(dest, scratch, static_cast<size_t>(got));
            dest += got;
            n -= static_cast<size_t>(got);
        }
    } else {
        throw StreamError(u"Invalid input stream.");
    }
}

uint32_t BinaryStream::Tell() {
    if (outFile_)
        return static_cast<uint32_t>(outFile_->tellp());
    if (inFile_) {
        if (inFile_->fail())
            return std::numeric_limits<uint32_t>::max();
        return static_cast<uint32_t>(inFile_->tellg());
    }
    throw StreamError(kSeekUnsupported);
}

uint32_t BinaryStream::InputEnd() {
    if (IsWriting())
        return 0;
    if (inMemory_)
        return static_cast<uint32_t>(inMemory_->size);
    if (inFile_) {
        // Clear a failed state for the measurement and put it back afterwards.
        std::ios::iostate state = inFile_->rdstate();
        inFile_->clear();
        std::streampos here = inFile_->tellg();
        inFile_->seekg(0, std::ios::end);
        std::streampos end = inFile_->tellg();
        inFile_->seekg(here);
        inFile_->clear(state);
        return end < 0 ? 0 : static_cast<uint32_t>(end);
    }
    throw StreamError(u"Invalid input stream.");
}

void BinaryStream::Seek(uint32_t position) {
    if (outFile_) {
        outFile_->seekp(position);
    } else if (inFile_) {
        inFile_->clear();
        inFile_->seekg(position);
    } else {
        throw StreamError(kSeekUnsupported);
    }
}

bool BinaryStream::Failed() const {
    return inFile_ != nullptr && inFile_->fail();
}
