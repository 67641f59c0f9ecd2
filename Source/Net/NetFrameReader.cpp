#include "Net/NetFrameReader.h"

#include "Net/NetworkMgr.h"

bool NetFrameReader::Append(const uint8_t* bytes, size_t size,
                            std::vector<std::unique_ptr<NetMsg>>& received) {
    NetworkMgr& manager = NetworkMgr::Instance();
    gathered_.insert(gathered_.end(), bytes, bytes + size);
    size_t start = 0;
    bool valid = true;
    while (gathered_.size() - start >= NetworkMgr::kFrameHeaderSize) {
        const NetPayloadLength frame =
            manager.MeasureFrame(gathered_.data() + start, gathered_.size() - start);
        if (frame.kind == NetPayloadLength::kInvalid) {
            valid = false;
            break;
        }
        if (frame.kind == NetPayloadLength::kNeedMore || gathered_.size() - start < frame.length)
            break;
        MemoryInBuffer bytesOfFrame(gathered_.data() + start, frame.length);
        if (auto message = manager.CreateMessage(bytesOfFrame, 0, 0))
            received.push_back(std::move(message));
        start += frame.length;
    }
    if (!valid) {
        gathered_.clear();
        return false;
    }
    gathered_.erase(gathered_.begin(), gathered_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}
