#include "GUI/LayoutData.h"

#include "Core/LittleEndian.h"
#include "Core/Logger.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {
// Reading a block is the layout's work; its log lines name the layout.
constexpr const char16_t* kLogSource = u"Source/GUILayout";

// Bytes are read in bounded steps so that a huge count in bad data fails on the end of the input
// instead of allocating first.
constexpr size_t kReadStep = 4096;

void TransferU32(BinaryStream& stream, uint32_t& value) {
    stream.Transfer(value);
}
void TransferI32(BinaryStream& stream, int32_t& value) {
    stream.Transfer(value);
}

void TransferItems(BinaryStream& stream, std::vector<std::u16string>& items) {
    uint32_t count = static_cast<uint32_t>(items.size());
    stream.Transfer(count);
    if (stream.IsWriting()) {
        for (auto& item : items)
            TransferString(stream, item);
        return;
    }
    items.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::u16string item;
        TransferString(stream, item);
        if (stream.Failed())
            return;
        items.push_back(std::move(item));
    }
}

void TransferPart(BinaryStream& s, ButtonData& d) {
    TransferU32(s, d.normalSprite);
    TransferU32(s, d.hoverSprite);
    TransferU32(s, d.pressedSprite);
    TransferU32(s, d.font);
    TransferString(s, d.caption);
}
void TransferPart(BinaryStream& s, LabelData& d) {
    TransferString(s, d.text);
    TransferU32(s, d.font);
}
void TransferPart(BinaryStream& s, ListData& d) {
    TransferItems(s, d.items);
    TransferU32(s, d.font);
    TransferU32(s, d.highlightFont);
    TransferU32(s, d.selectorSprite);
}
void TransferPart(BinaryStream& s, SpriteData& d) {
    TransferU32(s, d.sprite);
}
void TransferPart(BinaryStream& s, TextBoxData& d) {
    TransferString(s, d.text);
    TransferU32(s, d.font);
    TransferI32(s, d.width);
}
void TransferPart(BinaryStream& s, ScrollListData& d) {
    TransferItems(s, d.items);
    TransferU32(s, d.font);
    TransferU32(s, d.highlightFont);
    TransferI32(s, d.width);
    TransferI32(s, d.height);
}
void TransferPart(BinaryStream& s, CheckBoxData& d) {
    TransferU32(s, d.normalSprite);
    TransferU32(s, d.hoverSprite);
    TransferU32(s, d.markSprite);
}
void TransferPart(BinaryStream&, CodeOnlyData&) {}

// Reads `size` bytes in bounded steps; false when the input ran out.
bool ReadBytes(BinaryStream& stream, std::vector<uint8_t>& out, size_t size) {
    out.clear();
    while (out.size() < size) {
        size_t step = std::min(kReadStep, size - out.size());
        size_t at = out.size();
        out.resize(at + step);
        stream.Transfer(out.data() + at, step);
        if (stream.Failed())
            return false;
    }
    return true;
}

} // namespace

void TransferString(BinaryStream& stream, std::u16string& text) {
    uint32_t count = static_cast<uint32_t>(text.size());
    stream.Transfer(count);
    if (stream.IsWriting()) {
        for (char16_t unit : text) {
            uint16_t value = unit;
            stream.Transfer(value);
        }
        return;
    }
    text.clear();
    std::vector<uint8_t> bytes;
    if (!ReadBytes(stream, bytes, size_t{count} * 2))
        return;
    text.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>(LittleEndian::ReadU16(std::span(bytes).subspan(2 * i)));
}

void TransferCommon(BinaryStream& stream, ControlCommon& common) {
    TransferString(stream, common.name);
    TransferI32(stream, common.x);
    TransferI32(stream, common.y);
    uint8_t flag = common.isStatic ? 1 : 0;
    stream.Transfer(flag);
    common.isStatic = flag != 0;
}

void TransferControlData(BinaryStream& stream, ControlData& data) {
    std::visit([&stream](auto& part) { TransferPart(stream, part); }, data);
}

bool MakeControlData(uint32_t typeCode, ControlData& data) {
    switch (typeCode) {
    case kCtrlButton:
        data = ButtonData{};
        return true;
    case kCtrlLabel:
        data = LabelData{};
        return true;
    case kCtrlList:
        data = ListData{};
        return true;
    case kCtrlSprite:
        data = SpriteData{};
        return true;
    case kCtrlTextBox:
        data = TextBoxData{};
        return true;
    case kCtrlScrollList:
        data = ScrollListData{};
        return true;
    case kCtrlCheckBox:
        data = CheckBoxData{};
        return true;
    default:
        return false;
    }
}

namespace {
// Screens are 1024 x 768; anything far outside that is damage, and keeping it out here spares
// every control's arithmetic from overflowing on absurd numbers.
constexpr int32_t kCoordinateLimit = 1 << 15;

bool InRange(int32_t value, int32_t low) {
    return value >= low && value <= kCoordinateLimit;
}

bool HasSaneGeometry(const ControlRecord& record) {
    if (!InRange(record.common.x, -kCoordinateLimit) || !InRange(record.common.y, -kCoordinateLimit))
        return false;
    if (auto* box = std::get_if<TextBoxData>(&record.data))
        return InRange(box->width, 0);
    if (auto* list = std::get_if<ScrollListData>(&record.data))
        return InRange(list->width, 0) && InRange(list->height, 0);
    return true;
}
} // namespace

void TransferLayoutBlock(BinaryStream& stream, LayoutBlock& block) {
    TransferU32(stream, block.id);
    uint32_t count = static_cast<uint32_t>(block.controls.size());
    TransferU32(stream, count);

    if (stream.IsWriting()) {
        for (auto& record : block.controls) {
            uint32_t type = record.TypeCode();
            TransferU32(stream, type);
            TransferCommon(stream, record.common);
            TransferControlData(stream, record.data);
        }
        return;
    }

    block.controls.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t type = 0;
        TransferU32(stream, type);
        if (stream.Failed())
            return;
        ControlRecord record;
        if (!MakeControlData(type, record.data)) {
            LOG_ERROR(u"Failed to create control with type: %d", static_cast<int32_t>(type));
            continue;
        }
        TransferCommon(stream, record.common);
        TransferControlData(stream, record.data);
        if (stream.Failed())
            return;
        if (!HasSaneGeometry(record)) {
            LOG_ERROR(u"Control \"%s\" in layout %u has an impossible position or size; it is left out.",
                      record.common.name.c_str(), block.id);
            continue;
        }
        block.controls.push_back(std::move(record));
    }
}

std::vector<uint8_t> EncodeLayoutBlock(const LayoutBlock& block) {
    return WriteToBytes(
        [&block](BinaryStream& stream) {
            LayoutBlock copy = block;
            TransferLayoutBlock(stream, copy);
        },
        4096);
}

bool DecodeLayoutBlock(const uint8_t* bytes, size_t size, LayoutBlock& block) {
    MemoryInBuffer in(bytes, size);
    BinaryStream stream(in);
    try {
        TransferLayoutBlock(stream, block);
        return true;
    } catch (const BufferOverflowError& error) {
        LOG_ERROR(u"Layout data for layout %u is malformed (%s); %u controls read.", block.id, error.what(),
                  static_cast<uint32_t>(block.controls.size()));
        return false;
    }
}

namespace {

void LogWrongFourCC() {
    Logger::Get().LogPlain(
        kLogError, u"The GUI rdb file is not the correct resource file due to an invalid FourCC code.");
}

bool WriteLayoutRecords(BinaryStream& stream, LayoutFile& file) {
    char fourCC[4] = {'U', 'I', 'D', 'B'};
    stream.Transfer(fourCC, sizeof fourCC);
    uint32_t count = static_cast<uint32_t>(file.records.size());
    stream.Transfer(count);
    for (auto& record : file.records) {
        uint32_t size = static_cast<uint32_t>(record.block.size());
        stream.Transfer(record.id);
        stream.Transfer(size);
        if (size)
            stream.Transfer(record.block.data(), size);
    }
    return true;
}

bool ReadLayoutRecords(BinaryStream& stream, LayoutFile& file) {
    file.records.clear();
    char fourCC[4] = {};
    uint32_t count = 0;
    try {
        stream.Transfer(fourCC, sizeof fourCC);
        if (!stream.Failed())
            stream.Transfer(count);
    } catch (const BufferOverflowError&) {
        LogWrongFourCC(); // not even a header
        return false;
    }
    if (std::memcmp(fourCC, "UIDB", 4) != 0) {
        LogWrongFourCC();
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        LayoutFileRecord record;
        uint32_t size = 0;
        try {
            stream.Transfer(record.id);
            if (stream.Failed() || record.id >= kLayoutIdCount)
                break; // an id of 16 or more ends the records
            stream.Transfer(size);
            if (stream.Failed() || !ReadBytes(stream, record.block, size)) {
                LOG_ERROR(u"Layout data for layout %u runs past the end of the file.", record.id);
                break;
            }
        } catch (const BufferOverflowError&) {
            LOG_ERROR(u"Layout data for layout %u runs past the end of the file.", record.id);
            break;
        }
        file.records.push_back(std::move(record));
    }
    return true;
}

} // namespace

bool TransferLayoutFile(BinaryStream& stream, LayoutFile& file) {
    return stream.IsWriting() ? WriteLayoutRecords(stream, file) : ReadLayoutRecords(stream, file);
}

void WriteLayoutFile(BinaryStream& stream, const std::vector<LayoutBlock>& blocks) {
    LayoutFile file;
    for (const auto& block : blocks)
        file.records.push_back({block.id, EncodeLayoutBlock(block)});
    TransferLayoutFile(stream, file);
}
