#include "GUI/GUIControl.h"

void GUIControl::Serialize(BinaryStream& stream) {
    ControlData data = SaveData();
    TransferControlData(stream, data);
    if (stream.IsReading())
        LoadData(data);
}

void GUIControl::LoadCommon(const ControlCommon& common) {
    name = common.name;
    x = common.x;
    y = common.y;
    isStatic = common.isStatic;
}

Rect GUIControl::GetHitRect() const {
    return AtLeastHitSize(GetRect());
}
