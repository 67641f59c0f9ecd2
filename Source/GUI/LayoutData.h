#pragma once
// The layout data: the records that describe a screen's controls and the file "gui.rdb" that holds
// one data block per screen. Every transfer routine here serves both directions through
// BinaryStream: on a writing stream it writes the fields, on a reading stream it fills them. The
// game reads with these routines and the asset tool writes with the same ones.
#include "Core/BinaryStream.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Control type codes.
enum GUIControlType : uint32_t {
    kCtrlButton = 0,
    kCtrlLabel = 1,
    kCtrlList = 2,
    kCtrlSprite = 3,
    kCtrlTextBox = 4,
    kCtrlScrollList = 5,
    kCtrlCheckBox = 6,
    kCtrlGameField = 7, // made by code only, never read from data
};

constexpr uint32_t kLayoutIdCount = 16; // layout ids are 0 to 15

// Resource ids below are 0 when the control has no such resource.
struct ButtonData {
    uint32_t normalSprite = 0;
    uint32_t hoverSprite = 0;
    uint32_t pressedSprite = 0;
    uint32_t font = 0;
    std::u16string caption;
    friend bool operator==(const ButtonData&, const ButtonData&) = default;
};
struct LabelData {
    std::u16string text;
    uint32_t font = 0;
    friend bool operator==(const LabelData&, const LabelData&) = default;
};
struct ListData {
    std::vector<std::u16string> items;
    uint32_t font = 0;
    uint32_t highlightFont = 0;
    uint32_t selectorSprite = 0;
    friend bool operator==(const ListData&, const ListData&) = default;
};
struct SpriteData {
    uint32_t sprite = 0;
    friend bool operator==(const SpriteData&, const SpriteData&) = default;
};
struct TextBoxData {
    std::u16string text;
    uint32_t font = 0;
    int32_t width = 200;
    friend bool operator==(const TextBoxData&, const TextBoxData&) = default;
};
struct ScrollListData {
    std::vector<std::u16string> items;
    uint32_t font = 0;
    uint32_t highlightFont = 0;
    int32_t width = 200;
    int32_t height = 600;
    friend bool operator==(const ScrollListData&, const ScrollListData&) = default;
};
struct CheckBoxData {
    uint32_t normalSprite = 0;
    uint32_t hoverSprite = 0;
    uint32_t markSprite = 0;
    friend bool operator==(const CheckBoxData&, const CheckBoxData&) = default;
};

// A control made by code (the game field): written with its common part only, never read back.
struct CodeOnlyData {
    friend bool operator==(const CodeOnlyData&, const CodeOnlyData&) = default;
};

// The alternative's index is the control's type code.
using ControlData = std::variant<ButtonData, LabelData, ListData, SpriteData, TextBoxData, ScrollListData,
                                 CheckBoxData, CodeOnlyData>;

// The part every control record starts with.
struct ControlCommon {
    std::u16string name;
    int32_t x = 0;
    int32_t y = 0;
    bool isStatic = false;
    friend bool operator==(const ControlCommon&, const ControlCommon&) = default;
};

struct ControlRecord {
    ControlCommon common;
    ControlData data;
    uint32_t TypeCode() const { return static_cast<uint32_t>(data.index()); }
    friend bool operator==(const ControlRecord&, const ControlRecord&) = default;
};

// One screen's data block.
struct LayoutBlock {
    uint32_t id = 0;
    std::vector<ControlRecord> controls;
    friend bool operator==(const LayoutBlock&, const LayoutBlock&) = default;
};

// One record of the layout file: the layout id and its data block as bytes.
struct LayoutFileRecord {
    uint32_t id = 0;
    std::vector<uint8_t> block;
    friend bool operator==(const LayoutFileRecord&, const LayoutFileRecord&) = default;
};

struct LayoutFile {
    std::vector<LayoutFileRecord> records;
};

// A string: 32-bit count of UTF-16 units, then the units (little-endian, no terminator).
void TransferString(BinaryStream& stream, std::u16string& text);

// The common part (name, x, y, static flag).
void TransferCommon(BinaryStream& stream, ControlCommon& common);
// The part of the record's own kind (the alternative held by `data` decides the kind).
void TransferControlData(BinaryStream& stream, ControlData& data);
// An empty record of the kind with the type code; false for codes that are not read from data.
bool MakeControlData(uint32_t typeCode, ControlData& data);

// A whole data block. When reading, a record of an unknown type is logged and skipped (reading
// goes on with the next index, out of step) and every record read completely is kept in `block`
// even when the stream runs out later ("Buffer overflow" is raised to the caller).
void TransferLayoutBlock(BinaryStream& stream, LayoutBlock& block);

// A data block as bytes, ready for a LayoutFileRecord.
std::vector<uint8_t> EncodeLayoutBlock(const LayoutBlock& block);
// Parses a data block; false (with a log line) when it is malformed. `block` keeps what was read.
bool DecodeLayoutBlock(const uint8_t* bytes, size_t size, LayoutBlock& block);

// The layout file ("UIDB", record count, records). Reading stops at a record whose id is 16 or
// more. Returns false (logged) for a wrong FourCC. A record that runs past the end of the input is
// logged and ends the reading; the records before it are kept.
bool TransferLayoutFile(BinaryStream& stream, LayoutFile& file);

// Convenience for tools: encodes the blocks and writes the whole file.
void WriteLayoutFile(BinaryStream& stream, const std::vector<LayoutBlock>& blocks);
